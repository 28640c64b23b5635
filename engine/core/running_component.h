#pragma once

namespace eng {

class Component;

// The component whose hook or routine the world is running right now (null between them), so
// that a tool can tell one component's work from the rest: a benchmark counts the bot's heap
// allocations apart from the game's. The world and the routine scheduler hold one while they
// call into a component.
class RunningComponent {
 public:
  explicit RunningComponent(Component* c) : outer_(current_) { current_ = c; }
  ~RunningComponent() { current_ = outer_; }
  RunningComponent(const RunningComponent&) = delete;
  RunningComponent& operator=(const RunningComponent&) = delete;
  static Component* current() { return current_; }

 private:
  Component* outer_;
  static thread_local inline Component* current_ = nullptr;
};

}  // namespace eng
