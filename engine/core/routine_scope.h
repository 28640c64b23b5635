#pragma once
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace eng {

class Component;

// The routines of one piece of behaviour finer than a component (an enemy's state, a menu's
// open animation): they run on the component as usual, and also end when the scope is cleared
// or destroyed, so a state's waits die with the state.
class RoutineScope {
 public:
  explicit RoutineScope(Component& owner) : owner_(&owner) {}
  ~RoutineScope() { clear(); }
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

  RoutineHandle start(Routine routine, std::string name = {});
  // Stops every routine started through this scope; a routine clearing its own scope ends at
  // its next wait.
  void clear();
  // Whether any routine started through this scope still runs.
  bool running() const;

 private:
  Component* owner_;
  std::vector<RoutineHandle> handles_;
};

// Holds at most one routine: starting another stops the one it held, as a restarted fade or
// a new state must. Awaiting the slot waits for the routine it holds.
class RoutineSlot {
 public:
  explicit RoutineSlot(Component& owner) : owner_(&owner) {}
  ~RoutineSlot() { stop(); }
  RoutineSlot(const RoutineSlot&) = delete;
  RoutineSlot& operator=(const RoutineSlot&) = delete;

  RoutineHandle start(Routine routine, std::string name = {});
  void stop();
  bool running() const { return handle_.running(); }
  explicit operator bool() const { return running(); }
  const RoutineHandle& handle() const { return handle_; }

  bool await_ready() const noexcept { return handle_.await_ready(); }
  void await_suspend(Routine::Handle h) const { handle_.await_suspend(h); }
  void await_resume() const noexcept {}

 private:
  Component* owner_;
  RoutineHandle handle_;
};

}  // namespace eng
