#pragma once
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {

class SceneObject;
class Transform;
class World;
class Collider;

// A behaviour attached to a scene object. The world calls its hooks at fixed points of the
// frame; see World for the order. Creation and enabling go parent-first, disabling and
// destruction children-first; onStart runs once, before the component's first frame.
class Component : public Tracked {
 public:
  Component() = default;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled on an object that is active in the scene.
  bool isActiveAndEnabled() const { return live_; }

  // The registered type name ("AudioPlayer"), or empty for unregistered types.
  const std::string& typeName() const { return typeName_; }
  void setTypeName(std::string name) { typeName_ = std::move(name); }

  template <class T>
  T* getComponent() const;

  // Routines belong to their component: they end when it is disabled or destroyed.
  RoutineHandle startRoutine(Routine routine, std::string name = {});
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

 protected:
  friend class World;
  friend class SceneObject;

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // The three per-frame hooks cost nothing for a component that does not override them: the
  // base version marks the component and the world stops visiting it.
  virtual void onFrame() { noFrameHook_ = true; }
  virtual void onAfterFrame() { noAfterFrameHook_ = true; }
  virtual void onFixedStep() { noFixedStepHook_ = true; }
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onTapped() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onAppPause(bool /*paused*/) {}
  virtual void onAppFocus(bool /*focused*/) {}

 private:
  SceneObject* object_ = nullptr;
  std::string typeName_;
  bool enabled_ = true;
  bool created_ = false;    // onCreate has run
  bool started_ = false;    // onStart has run
  bool live_ = false;       // onEnable has run and onDisable not since
  bool startPending_ = false;
  bool destroyPending_ = false;
  bool noFrameHook_ = false, noAfterFrameHook_ = false, noFixedStepHook_ = false;
  int frameSlot_ = -1, afterFrameSlot_ = -1, fixedStepSlot_ = -1;
};

}  // namespace eng

#include "engine/core/scene_object.h"

namespace eng {
template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
}  // namespace eng
