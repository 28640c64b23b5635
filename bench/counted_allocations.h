#pragma once
// Counts heap allocations, so that a benchmark can show what a frame allocates. Include it in
// one source file of a benchmark executable only: it replaces the global operator new.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/core/running_component.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
inline std::atomic<int64_t> gAllocations{0};
// Allocations made while this component's hooks or routines run are counted here instead.
inline const eng::Component* gCountedApart = nullptr;
inline std::atomic<int64_t> gAllocationsApart{0};
void* operator new(std::size_t n) {
  if (gCountedApart && eng::RunningComponent::current() == gCountedApart)
    ++gAllocationsApart;
  else
    ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
