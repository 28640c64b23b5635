#pragma once

namespace eng {

class World;
class SceneObject;

// A world-wide system (physics, audio, the renderer, input...) with hooks at fixed points of
// the frame. Services are made on first use by World::service<T>() and live as long as the
// world; lower `order()` runs first within a phase.
class Service {
 public:
  explicit Service(World& world) : world_(world) {}
  virtual ~Service() = default;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  World& world() const { return world_; }
  virtual int order() const { return 0; }

  virtual void beginFrame() {}            // 1: poll devices
  virtual void fixedStep(float /*dt*/) {} // 2: before the components' fixed-step hooks
  virtual void animate() {}               // 5: sample animation
  virtual void lateFrame() {}             // 6: after the components' after-frame hooks
  virtual void render() {}                // 7: draw
  virtual void sceneUnloading() {}        // before a scene switch destroys the old objects
  virtual void sceneLoaded() {}           // after the new scene's objects exist

 private:
  World& world_;
};

}  // namespace eng
