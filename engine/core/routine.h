#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace eng {

class Component;
class RoutineScheduler;

// A routine is a member function of a component that returns Routine. It does nothing until
// it is started on its component (Component::startRoutine) or awaited by another routine, in
// which case it runs as a step of the awaiting one.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t node = 0;                      // the started routine this frame runs under
    std::coroutine_handle<> continuation;   // the awaiting routine, when nested
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // Frames come from free lists by size, so starting a routine (an enemy's attack, a fade)
    // allocates nothing once a routine of that size has run before on this thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a routine runs it inside the awaiting one and goes on when it ends.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle_(h) {}
  Handle release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

// Identifies a started routine; empty once it has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

  // Awaiting a handle waits until that routine ends (or is stopped).
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  RoutineHandle(RoutineScheduler* s, uint32_t node, uint32_t generation) : scheduler_(s), node_(node), generation_(generation) {}
  RoutineScheduler* scheduler_ = nullptr;
  uint32_t node_ = 0;
  uint32_t generation_ = 0;
};

// ---- waits ------------------------------------------------------------------------------

// Resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Game seconds: frozen while the time scale is 0.
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Real seconds: they pass whatever the time scale.
struct RealSeconds {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Goes on at once if the condition already holds, otherwise in the first routine phase in
// which it does. The condition is checked once a frame, whatever the time scale.
template <class F>
struct UntilAwaiter {
  F condition;
  bool await_ready() { return static_cast<bool>(condition()); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  static bool test(void* self) { return static_cast<bool>(static_cast<UntilAwaiter*>(self)->condition()); }
};

template <class F>
UntilAwaiter<std::decay_t<F>> Until(F&& condition) {
  return {std::forward<F>(condition)};
}

// Goes on once the condition stops holding.
template <class F>
auto While(F&& condition) {
  return Until([c = std::forward<F>(condition)]() mutable { return !c(); });
}

}  // namespace eng

#include "engine/core/routine_scheduler.h"

namespace eng {
template <class F>
void UntilAwaiter<F>::await_suspend(Routine::Handle h) {
  h.promise().scheduler->waitUntil(h.promise().node, h, &UntilAwaiter::test, this);
}
}  // namespace eng
