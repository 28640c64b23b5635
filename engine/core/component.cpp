/*
 * Forwards a component's enabling and routine calls to its world, which is reached through
 * object_, so that must be set first.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before onCreate, or under an inactive object, only the flag changes and no hook is triggered
  // from here.
  if (!created_ || !object_->activeInHierarchy()) return;
  if (enabled)
    world().enableComponent(*this);
  else
    world().disableComponent(*this);
}

RoutineHandle Component::startRoutine(Routine routine, std::string name) {
  if (!live_) {
    log::warning(fmt::format("{} on \"{}\" cannot start a routine while it is inactive",
                             typeName_.empty() ? "A component" : typeName_, object_->name()));
    return {};
  }
  // An unnamed routine of an AudioPlayer on an object called Door becomes "AudioPlayer on Door".
  if (name.empty()) name = (typeName_.empty() ? std::string("Component") : typeName_) + " on " + object_->name();
  return world().routines().start(this, std::move(routine), std::move(name));
}

void Component::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAll(this); }

}  // namespace eng
