#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace eng {

// The running game: every scene object, the clocks, the routines and the services. One frame,
// `step`, runs in this order:
//   1 services poll input;  2 fixed steps of 0.02 s game time (services, then fixed-step hooks);
//   3 onStart for new components, then frame hooks;  4 routines that are due resume;
//   5 animation;  6 after-frame hooks, then services' late frame;  7 render, then routines
//   waiting on the end of the frame;  8 deferred destruction, then a pending scene switch.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  RoutineScheduler& routines() { return routines_; }

  // ---- objects
  SceneObject& createObject(std::string name = "Object", Transform* parent = nullptr);
  // Marks the object (and its children) for destruction at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Destroys at once; for scene switches and for tearing down in tests.
  void destroyImmediate(SceneObject& object);

  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Active objects only, as a player-facing lookup expects.
  SceneObject* find(std::string_view name) const;
  SceneObject* findIncludingInactive(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (SceneObject* r : roots_)
      if (auto* c = r->getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (SceneObject* r : roots_) {
      auto part = r->getComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

  // While a batch is open, new objects wait with their lifecycle until it closes, so that a
  // scene's references can all be set before any component wakes.
  void beginBatch();
  void endBatch();

  // ---- services
  template <class T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    addService(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- the frame
  void step(double realDelta);
  // Runs whole frames of 1/fps real seconds until `seconds` have passed.
  void advance(double seconds, int fps = 60);
  // While held no game time passes, whatever the time scale says (the scale is left alone for
  // what watches it): a full-screen card over the game holds it so.
  void holdGameClock(bool held) { gameClockHeld_ = held; }
  bool gameClockHeld() const { return gameClockHeld_; }
  // Real time that passed while the application stood still in the background: the real clock
  // moves on (what measures time away sees it), game time and the frame count do not.
  void passRealTime(double seconds) {
    if (seconds <= 0) return;
    time_.realTime_ += seconds;
    time_.realTimeAway_ += seconds;
  }
  int64_t frame() const { return time_.frameCount(); }

  void notifyAppPause(bool paused);
  void notifyAppFocus(bool focused);

  // ---- scenes
  const std::string& sceneName() const { return sceneName_; }
  // How many scenes have been loaded so far, the first included: a reload counts too.
  int sceneLoads() const { return sceneLoads_; }
  // At the end of the frame: every object that is not persistent is destroyed, then `load`
  // builds the new scene.
  void requestSceneSwitch(std::string name, std::function<void(World&)> load);
  bool sceneSwitchPending() const { return static_cast<bool>(pendingLoad_); }
  // Runs a switch now, outside the frame: for start-up and tests.
  void switchSceneNow(std::string name, std::function<void(World&)> load);

 private:
  friend class SceneObject;
  friend class Component;

  struct HookList {
    std::vector<Component*> items;
    int holes = 0;
  };

  void addService(std::type_index type, std::unique_ptr<Service> service);
  void activate(SceneObject& object);                   // object just became active in the scene
  void deactivate(SceneObject& object);                 // object just stopped being active
  void componentAttached(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void destroyTree(SceneObject& object);
  void runPendingStarts();
  void flushDestroyed();
  void addToRoots(SceneObject& o);
  void removeFromRoots(SceneObject& o);
  static void listAdd(HookList& list, Component& c, int& slot);
  static void listRemove(HookList& list, int& slot);
  template <class F>
  void walk(HookList& list, int Component::*slot, F&& call);

  Time time_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> destroyQueue_;
  bool gameClockHeld_ = false;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<Ref<Component>> pendingStarts_;  // checked: one may be destroyed before its start
  HookList frameHooks_, afterFrameHooks_, fixedStepHooks_;
  int batchDepth_ = 0;
  std::vector<SceneObject*> batched_;
  std::unordered_map<std::type_index, Service*> services_;
  std::vector<std::unique_ptr<Service>> serviceList_;  // sorted by order
  std::string sceneName_;
  int sceneLoads_ = 0;
  std::string pendingName_;
  std::function<void(World&)> pendingLoad_;
  bool tearingDown_ = false;
  bool bulkRootRemoval_ = false;
};

}  // namespace eng
