/*
 * Owns the objects and services of one world and drives them frame by frame. step() moves the
 * clocks, then runs the services' phases, pending starts, fixed steps, frame hooks, routines,
 * after-frame hooks and rendering in a fixed order, and leaves queued destruction and scene
 * switches to the end, when no hook is running. A component passes through onCreate, onEnable and
 * onStart, and its flags record how far it has come, so that no stage runs twice by accident.
 * Callbacks may create, disable or destroy things, which is why loops here go by index, copy lists
 * or hold Refs.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/running_component.h"

namespace eng {

World::World() : routines_(time_) {}

World::~World() {
  // Each pass takes the root now at the back, so roots created by an onDestroy go as well. The
  // services are cleared last and still exist while components are being destroyed.
  tearingDown_ = true;
  while (!roots_.empty()) destroyImmediate(*roots_.back());
  serviceList_.clear();
}

// ---- objects ------------------------------------------------------------------------------

SceneObject& World::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  // The object remembers its place in objects_, so destroyTree() can remove it without a search.
  o.worldSlot_ = objects_.size() - 1;
  // An object made inside a batch gets no callbacks until endBatch(), so its components can be
  // attached and set up first.
  if (batchDepth_ > 0) {
    batched_.push_back(&o);
    o.batched_ = true;
  }
  if (parent) {
    parent->children_.push_back(&o.transform_);
    o.transform_.parent_ = parent;
  } else {
    roots_.push_back(&o);
  }
  return o;
}

void World::addToRoots(SceneObject& o) {
  if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}

void World::removeFromRoots(SceneObject& o) {
  if (bulkRootRemoval_) return;  // a scene switch rebuilds the list once
  if (!roots_.empty() && roots_.back() == &o) {
    roots_.pop_back();  // the world's teardown goes from the back
    return;
  }
  auto it = std::find(roots_.begin(), roots_.end(), &o);
  if (it != roots_.end()) roots_.erase(it);
}

// Only queues the object: it stays in the world until flushDestroyed() runs at the end of the
// step. The flag keeps a second call from queueing it again.
void World::destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyQueue_.push_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  componentDestroyQueue_.push_back(&component);
}

void World::destroyImmediate(SceneObject& object) { destroyTree(object); }

void World::destroyTree(SceneObject& object) {
  // Disable the whole tree children-first, then destroy children-first.
  if (object.activeInHierarchy()) {
    // Cleared before the callbacks run, so they already see the tree as inactive.
    object.activeSelf_ = false;
    deactivate(object);
  }
  // Collected after the deactivation, so the list reflects what those callbacks changed. Each
  // object follows its children: a root R with children A and B gives A, B, R.
  std::vector<SceneObject*> order;
  auto collect = [&](auto&& self, SceneObject& o) -> void {
    for (Transform* c : o.transform_.children_) self(self, c->object());
    order.push_back(&o);
  };
  collect(collect, object);
  for (SceneObject* o : order) {
    for (auto it = o->components_.rbegin(); it != o->components_.rend(); ++it) {
      Component& c = **it;
      routines_.stopAll(&c);
      if (c.created_) {
        // Cleared before the call, so an onDestroy that leads back here can't run a second time.
        c.created_ = false;
        c.onDestroy();
      }
      routines_.stopAll(&c);  // onDestroy may have started one
    }
  }
  // The tree is unlinked only now, so every onDestroy could still reach its parent.
  if (Transform* p = object.transform_.parent()) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
  } else {
    removeFromRoots(object);
  }
  for (SceneObject* o : order) {
    o->transform_.children_.clear();
    const size_t slot = o->worldSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != o) continue;
    // The last object takes over the freed slot: removing A from A, B, C leaves C, B, with C's
    // slot set to 0. Removal needs no shifting, but objects_ loses its creation order.
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->worldSlot_ = slot;
    objects_.pop_back();
  }
}

// Searches in slot order, which removals change, so among several active objects of one name the
// result isn't necessarily the oldest.
SceneObject* World::find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

SceneObject* World::findIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name() == name) return o.get();
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// ---- lifecycle ----------------------------------------------------------------------------

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
  // Only the outermost endBatch() wakes the objects; an unmatched call does nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<SceneObject*> batch;
  batch.swap(batched_);
  // All marks go before the first callback, since activate() and componentAttached() pass over
  // objects that are still marked.
  for (SceneObject* o : batch) o->batched_ = false;
  std::vector<Ref<SceneObject>> refs(batch.begin(), batch.end());
  // Creation order is parent-first, so this wakes parents before their children.
  for (auto& ref : refs) {
    SceneObject* o = ref.get();
    // An earlier callback may have destroyed or deactivated this object. An inactive one is left
    // for activate() to create later.
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!o->activeInHierarchy()) break;
      if (!c.created_) {
        c.created_ = true;
        c.onCreate();
      }
      if (c.enabled_ && !c.live_ && o->activeInHierarchy()) enableComponent(c);
    }
  }
}

void World::componentAttached(Component& c) {
  if (batchDepth_ > 0) {
    // An object from before the batch isn't held back: a component attached to it wakes at once.
    if (c.object().batched_) return;
  }
  // On an inactive object even onCreate waits, until activate() reaches it.
  if (!c.object().activeInHierarchy()) return;
  c.created_ = true;
  c.onCreate();
  if (c.enabled_ && !c.live_ && c.object().activeInHierarchy()) enableComponent(c);
}

void World::activate(SceneObject& object) {
  if (batchDepth_ > 0 && object.batched_) return;
  const Ref<SceneObject> self(&object);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    // Tested again for each component, because the callback before may have destroyed or
    // deactivated the object.
    if (!self || !object.activeInHierarchy()) return;
    Component& c = *object.components_[i];
    if (!c.created_) {
      c.created_ = true;
      c.onCreate();
    }
    if (c.enabled_ && !c.live_ && object.activeInHierarchy()) enableComponent(c);
  }
  // Children wake after all components of their parent. The walk uses a copy because their
  // callbacks may change the hierarchy.
  const std::vector<Transform*> children = object.transform_.children_;
  for (Transform* t : children)
    if (t->object().activeSelf_ && object.activeInHierarchy()) activate(t->object());
}

// Mirrors activate(): children before the parent, and both children and components from last to
// first. A child switched off by itself has nothing live below it and is skipped.
void World::deactivate(SceneObject& object) {
  const std::vector<Transform*> children = object.transform_.children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->object().activeSelf_) deactivate((*it)->object());
  for (size_t i = object.components_.size(); i-- > 0;) {
    Component& c = *object.components_[i];
    if (c.live_) disableComponent(c);
  }
}

void World::enableComponent(Component& c) {
  // Set before onEnable, so a component that disables itself there goes through disableComponent()
  // and is caught by the next test, before it enters any hook list.
  c.live_ = true;
  c.onEnable();
  if (!c.live_) return;  // it disabled itself
  // onStart runs once in a lifetime, however often the component is enabled; startPending_ keeps
  // it from being queued twice.
  if (!c.started_ && !c.startPending_) {
    c.startPending_ = true;
    pendingStarts_.emplace_back(&c);
  }
  if (!c.noFrameHook_) listAdd(frameHooks_, c, c.frameSlot_);
  if (!c.noAfterFrameHook_) listAdd(afterFrameHooks_, c, c.afterFrameSlot_);
  if (!c.noFixedStepHook_) listAdd(fixedStepHooks_, c, c.fixedStepSlot_);
}

void World::disableComponent(Component& c) {
  c.live_ = false;
  // The hooks go before onDisable runs, the routines after it, so that a routine started in
  // onDisable is stopped too.
  listRemove(frameHooks_, c.frameSlot_);
  listRemove(afterFrameHooks_, c.afterFrameSlot_);
  listRemove(fixedStepHooks_, c.fixedStepSlot_);
  c.onDisable();
  routines_.stopAll(&c);
}

void World::listAdd(HookList& list, Component& c, int& slot) {
  if (slot >= 0) return;
  slot = static_cast<int>(list.items.size());
  list.items.push_back(&c);
}

void World::listRemove(HookList& list, int& slot) {
  if (slot < 0) return;
  // Leaves a hole instead of erasing: a walk may be under way, and the other components' slots
  // must stay valid. walk() closes the holes later.
  list.items[slot] = nullptr;
  ++list.holes;
  slot = -1;
}

template <class F>
void World::walk(HookList& list, int Component::*slot, F&& call) {
  const size_t n = list.items.size();  // components added during the walk start next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    // Skips holes and components whose onStart hasn't run yet, so no hook comes before onStart.
    if (c && c->started_) {
      const RunningComponent running(c);
      call(*c);
    }
  }
  // Compacts only after the loop, because entries move and slots are renumbered. It takes more
  // than 16 holes making up over a quarter of the list: 17 of 60 entries qualify, 17 of 68 don't.
  if (list.holes > 16 && list.holes * 4 > static_cast<int>(list.items.size())) {
    size_t w = 0;
    for (Component* c : list.items)
      if (c) {
        c->*slot = static_cast<int>(w);
        list.items[w++] = c;
      }
    list.items.resize(w);
    list.holes = 0;
  }
}

void World::runPendingStarts() {
  std::vector<Ref<Component>> batch;
  // Repeats until no onStart has enabled another component, so whole chains start in the same
  // call.
  while (!pendingStarts_.empty()) {
    batch.swap(pendingStarts_);
    // From the second round on, the swap hands back the previous batch, which must go or the loop
    // would never end.
    pendingStarts_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startPending_ = false;
      if (c->started_) continue;
      // Disabled before its turn. With startPending_ already cleared, the next enableComponent()
      // queues it again.
      if (!c->live_) continue;  // it will start when it is enabled again
      c->started_ = true;
      c->onStart();
    }
  }
}

void World::flushDestroyed() {
  // An onDestroy may queue more, so this goes on until both queues are empty. Each round copies
  // its queue and clears it first, so new entries wait for the next round.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components(componentDestroyQueue_.begin(), componentDestroyQueue_.end());
    componentDestroyQueue_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      if (!c) continue;
      if (c->live_) disableComponent(*c);
      routines_.stopAll(c);
      if (c->created_) {
        c->created_ = false;
        c->onDestroy();
      }
      routines_.stopAll(c);
      auto& list = c->object().components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<Ref<SceneObject>> objects(destroyQueue_.begin(), destroyQueue_.end());
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) destroyTree(*o);
  }
}

// ---- services -----------------------------------------------------------------------------

void World::addService(std::type_index type, std::unique_ptr<Service> service) {
  services_[type] = service.get();
  const int order = service->order();
  // Keeps the list sorted by order(), with equals in the order they were added: a new 10 goes
  // behind an existing 10 and ahead of a 20. Every phase of step() follows this list.
  auto at = std::upper_bound(serviceList_.begin(), serviceList_.end(), order,
                             [](int o, const std::unique_ptr<Service>& s) { return o < s->order(); });
  serviceList_.insert(at, std::move(service));
}

// ---- the frame ----------------------------------------------------------------------------

void World::step(double realDelta) {
  if (!(realDelta >= 0)) realDelta = 0;  // also catches NaN
  ++time_.frameCount_;
  // The clocks add up in double precision, so that 60 frames of 1/60 s make one second.
  const double gameDelta =
      gameClockHeld_ ? 0.0 : std::min(realDelta, static_cast<double>(Time::kMaxDelta)) * time_.timeScale_;
  // Real time takes the whole delta, game time the cut and scaled one: after a stall of 2 s at
  // scale 1, realTime_ moves by 2 and time_ by a third of a second.
  time_.unscaledDelta_ = static_cast<float>(realDelta);
  time_.realTime_ += realDelta;
  time_.delta_ = static_cast<float>(gameDelta);
  time_.time_ += gameDelta;

  // Input first: everything after reads this frame's touches and keys.
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->beginFrame();

  // As many fixed steps as game time has made due.
  runPendingStarts();
  time_.fixedAccumulator_ += gameDelta;
  // A frame of 0.05 s runs two steps and carries 0.01 s over to the next frame. The small
  // tolerance keeps a step from slipping a frame when rounding leaves the sum a hair short.
  while (time_.fixedAccumulator_ >= Time::kFixedDelta - 1e-7) {
    time_.fixedAccumulator_ -= Time::kFixedDelta;
    time_.fixedTime_ += Time::kFixedDelta;
    time_.inFixedStep_ = true;
    // Services take their fixed step before the components, so onFixedStep sees their results.
    for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->fixedStep(Time::kFixedDelta);
    walk(fixedStepHooks_, &Component::fixedStepSlot_, [&](Component& c) {
      c.onFixedStep();
      // The flag is looked at after the call, so a component that has it set by then leaves this
      // list and isn't called again for nothing.
      if (c.noFixedStepHook_) listRemove(fixedStepHooks_, c.fixedStepSlot_);
    });
    time_.inFixedStep_ = false;
  }

  // Frame hooks.
  runPendingStarts();
  // Starts ran just before, so a component enabled during the fixed steps gets its first onFrame
  // in this same frame.
  walk(frameHooks_, &Component::frameSlot_, [&](Component& c) {
    c.onFrame();
    if (c.noFrameHook_) listRemove(frameHooks_, c.frameSlot_);
  });

  // Routines whose wait is over.
  routines_.resumeDue();

  // Animation, after everything that starts or stops clips.
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->animate();

  // After-frame hooks see where everything ended up.
  walk(afterFrameHooks_, &Component::afterFrameSlot_, [&](Component& c) {
    c.onAfterFrame();
    if (c.noAfterFrameHook_) listRemove(afterFrameHooks_, c.afterFrameSlot_);
  });
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->lateFrame();

  // Render, then the routines waiting for the end of the frame.
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->render();
  routines_.resumeEndOfFrame();

  // Objects destroyed during the frame go; then a pending scene switch.
  flushDestroyed();
  if (pendingLoad_) {
    auto load = std::move(pendingLoad_);
    // Emptied before the switch, so a request made while the new scene loads is kept for the end
    // of the next step.
    pendingLoad_ = nullptr;
    switchSceneNow(std::move(pendingName_), std::move(load));
  }
}

void World::advance(double seconds, int fps) {
  if (fps <= 0) fps = 60;
  // Rounds to whole frames: at 60 fps, 0.5 s gives 30 steps and 0.01 s gives one.
  const long frames = std::lround(seconds * fps);
  for (long i = 0; i < frames; ++i) step(1.0 / fps);
}

void World::notifyAppPause(bool paused) {
  // Goes over a copy, since a callback may add or remove roots. live_ is read just before each
  // call, so a component disabled by an earlier callback is left out.
  for (auto& o : std::vector<SceneObject*>(roots_)) {
    for (Component* c : o->getComponentsInChildren<Component>())
      if (c->live_) c->onAppPause(paused);
  }
}

void World::notifyAppFocus(bool focused) {
  for (auto& o : std::vector<SceneObject*>(roots_)) {
    for (Component* c : o->getComponentsInChildren<Component>())
      if (c->live_) c->onAppFocus(focused);
  }
}

// ---- scenes -------------------------------------------------------------------------------

void World::requestSceneSwitch(std::string name, std::function<void(World&)> load) {
  // One request is held at a time, and a later one replaces it. An empty function amounts to no
  // request, since step() goes by pendingLoad_ alone.
  pendingName_ = std::move(name);
  pendingLoad_ = std::move(load);
}

void World::switchSceneNow(std::string name, std::function<void(World&)> load) {
  // Services are told while the old objects still exist, and again at the end, when the new ones
  // are there.
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->sceneUnloading();
  // Every root goes but the persistent ones: one pass over the list instead of a search for each.
  const std::vector<SceneObject*> old = roots_;
  std::vector<SceneObject*> kept;
  for (SceneObject* o : old)
    if (o->persistent()) kept.push_back(o);
  bulkRootRemoval_ = true;
  for (SceneObject* o : old)
    if (!o->persistent()) destroyTree(*o);
  bulkRootRemoval_ = false;
  // With removal held back, the old roots still fill the front of the list, and anything behind
  // them was created by an onDestroy. From A, P, B with P persistent and a new N, the list becomes
  // P, N.
  kept.insert(kept.end(), roots_.begin() + static_cast<std::ptrdiff_t>(std::min(old.size(), roots_.size())), roots_.end());
  roots_ = std::move(kept);
  // Destruction queued by those callbacks is carried out before the new scene loads, so nothing of
  // it spills over.
  flushDestroyed();
  sceneName_ = std::move(name);
  ++sceneLoads_;
  if (load) load(*this);
  for (size_t i = 0; i < serviceList_.size(); ++i) serviceList_[i]->sceneLoaded();
}

}  // namespace eng
