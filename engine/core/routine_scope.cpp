#include "engine/core/routine_scope.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

RoutineHandle RoutineScope::start(Routine routine, std::string name) {
  std::erase_if(handles_, [](const RoutineHandle& h) { return !h.running(); });
  RoutineHandle h = owner_->startRoutine(std::move(routine), std::move(name));
  if (h) handles_.push_back(h);
  return h;
}

void RoutineScope::clear() {
  // Stopping one may end another (its locals' destructors run), so take the list first.
  std::vector<RoutineHandle> stopping = std::move(handles_);
  handles_.clear();
  for (const RoutineHandle& h : stopping)
    if (h.running()) owner_->stopRoutine(h);
  // The storage goes back for the next start, so a state machine clearing its scope at every
  // change allocates nothing once running.
  if (handles_.empty()) {
    stopping.clear();
    handles_.swap(stopping);
  }
}

bool RoutineScope::running() const {
  return std::any_of(handles_.begin(), handles_.end(), [](const RoutineHandle& h) { return h.running(); });
}

RoutineHandle RoutineSlot::start(Routine routine, std::string name) {
  stop();
  handle_ = owner_->startRoutine(std::move(routine), std::move(name));
  return handle_;
}

void RoutineSlot::stop() {
  const RoutineHandle held = std::exchange(handle_, {});
  if (held.running()) owner_->stopRoutine(held);
}

}  // namespace eng
