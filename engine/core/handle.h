#pragma once
#include <cstdint>

namespace eng {

// Identity of a scene object or component that outlives it: a slot and the slot's generation
// at the time. When the thing is destroyed its slot's generation moves on, so every Ref to it
// reads as empty instead of dangling.
struct HandleId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  friend bool operator==(const HandleId&, const HandleId&) = default;
};

namespace handles {
HandleId acquire();
void release(HandleId id);
bool alive(HandleId id);
}  // namespace handles

// Base of everything a Ref can point at.
class Tracked {
 public:
  HandleId handleId() const { return id_; }
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

 protected:
  Tracked() : id_(handles::acquire()) {}
  ~Tracked() { handles::release(id_); }

 private:
  HandleId id_;
};

// A checked reference to a scene object or a component: empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : ptr_(target), id_(target ? target->handleId() : HandleId{}) {}  // NOLINT: implicit on purpose

  T* get() const { return ptr_ && handles::alive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { ptr_ = nullptr; }

 private:
  T* ptr_ = nullptr;
  HandleId id_{};
};

}  // namespace eng
