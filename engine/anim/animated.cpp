/*
 * Moves an object and its descendants by the pose of a clip mixer and turns clip events into calls
 * on its components. While enabled, the component is listed with the animation service, whose
 * animate call updates the mixer, writes the pose through bind, and only then dispatches events,
 * so handlers see the new pose. Resolved paths are cached in bindings_, and reported_ limits each
 * warning to once per component.
 */
#include "engine/anim/animated.h"

#include <algorithm>

#include "engine/anim/animation_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

namespace eng {

void AnimatedComponent::onEnable() { world().service<AnimationService>().add(*this); }

void AnimatedComponent::onDisable() {
  if (auto* service = world().findService<AnimationService>()) service->remove(*this);
}

void AnimatedComponent::animate(float dt) {
  mixer_.update(dt * playbackRate(), pose_, events_);
  apply(pose_);
  // Handlers may play other clips or add events: they get a list the mixer no longer walks.
  std::vector<AnimationEvent> fired;
  fired.swap(events_);
  for (const AnimationEvent& e : fired) {
    // A handler may have switched this component off; the events left over are then dropped.
    if (!isActiveAndEnabled()) break;
    dispatch(e);
  }
}

// An empty path means the object itself. A cached target counts only while it exists and is still
// below this transform; otherwise the path is searched again. A miss is stored as null and so
// retried on each call, which lets a child added later start to move.
Transform* AnimatedComponent::bind(std::string_view path) {
  if (path.empty()) return &transform();
  auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.path == path; });
  if (it != bindings_.end() && it->target && it->target->transform().isChildOf(transform()))
    return &it->target->transform();
  Transform* found = transform().find(path);
  if (it == bindings_.end()) it = bindings_.insert(bindings_.end(), {std::string(path), {}});
  it->target = found ? &found->object() : nullptr;
  if (!found) {
    std::string key = "path:" + std::string(path);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
      reported_.push_back(std::move(key));
      log::warning(fmt::format("Animation on {}: no child at \"{}\"; that track is skipped", object().path(), path));
    }
  }
  return found;
}

void AnimatedComponent::apply(const std::vector<PosedTrack>& pose) {
  for (const PosedTrack& p : pose) {
    Transform* t = bind(p.path);
    if (!t) continue;
    // Channels the pose does not carry keep whatever value the transform has.
    if (p.pose.position) t->setLocalPosition(*p.pose.position);
    if (p.pose.rotation) t->setLocalRotation(*p.pose.rotation);
    if (p.pose.scale) t->setLocalScale(*p.pose.scale);
  }
}

void AnimatedComponent::dispatch(const AnimationEvent& event) {
  const Registry& registry = Registry::instance();
  // A handler may add or remove components; walk a checked copy of the list.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object().components()) receivers.emplace_back(c.get());
  bool heard = false;
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    const ComponentType* type = registry.typeOf(*c);
    if (!type) type = registry.find(std::type_index(typeid(*c)));
    const OperationInfo* op = type ? type->operation(event.operation) : nullptr;
    if (!op) continue;
    // Every active component with the operation gets the event, not just the first.
    op->invoke(*c, event.argument);
    heard = true;
  }
  if (heard) return;
  // The prefix keeps operations apart from the "path:" keys in the same list.
  std::string key = "op:" + event.operation;
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(std::move(key));
  log::warning(fmt::format("Animation event \"{}\" on {}: no component of the object has that operation",
                           event.operation, object().path()));
}

}  // namespace eng
