/*
 * Keeps a scene object's active state, root membership and components in step with its World.
 * Whether an object is effectively active is worked out on demand by walking the parent chain, and
 * the World is told just when that result changes. Transform::setParent drives a pair of hooks,
 * reparenting() before the links change and reparented() after, so that the two states can be
 * compared. The send methods hand one event to the components through forEnabled().
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

// Defined here because destroying components_ needs the complete Component type, which the header
// only forward-declares.
SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->object().activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  const bool parentActive = !transform_.parent() || transform_.parent()->object().activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive ancestor the effective state stays inactive whichever way the flag goes, so
  // the world hears nothing. The flag is already stored by then and counts once the ancestor is
  // activated.
  if (!parentActive) return;
  if (active)
    world_.activate(*this);
  else
    world_.deactivate(*this);
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // The back pointer is set before the world is notified, so code run from componentAttached() can
  // already reach the object.
  c.object_ = this;
  components_.push_back(std::move(component));
  world_.componentAttached(c);
  return c;
}

void SceneObject::reparenting(SceneObject*) { activeBeforeReparent_ = activeInHierarchy(); }

void SceneObject::reparented() {
  if (transform_.parent())
    world_.removeFromRoots(*this);
  else
    world_.addToRoots(*this);
  // Two active parents, or two inactive ones, give the same answer before and after, so such a
  // move triggers neither call.
  const bool now = activeInHierarchy();
  if (now && !activeBeforeReparent_) world_.activate(*this);
  if (!now && activeBeforeReparent_) world_.deactivate(*this);
}

int SceneObject::rootIndex() const {
  const auto& r = world_.roots();
  // An object that is not in the root list gets the list's size.
  return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

namespace {
template <class F>
void forEnabled(const std::vector<std::unique_ptr<Component>>& list, F&& f) {
  const size_t n = list.size();  // components added during the call wait for the next event
  // The second bound guards against a hook that shrinks the list. The enabled test runs just
  // before each call, so a component disabled by an earlier one is passed over.
  for (size_t i = 0; i < n && i < list.size(); ++i)
    if (list[i]->isActiveAndEnabled()) f(*list[i]);
}
}  // namespace

void SceneObject::sendTriggerEnter(Collider& other) {
  forEnabled(components_, [&](Component& c) { c.onTriggerEnter(other); });
}
void SceneObject::sendTriggerStay(Collider& other) {
  forEnabled(components_, [&](Component& c) { c.onTriggerStay(other); });
}
void SceneObject::sendTriggerExit(Collider& other) {
  forEnabled(components_, [&](Component& c) { c.onTriggerExit(other); });
}
void SceneObject::sendTapped() {
  forEnabled(components_, [&](Component& c) { c.onTapped(); });
}

}  // namespace eng
