#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/assets/material.h"
#include "engine/render/frame/particle_simulation.h"

namespace eng {

// A particle emitter on a scene object, set up in code: its simulation moves on each frame by
// the game-time delta (so the particles hold while the game is stopped) from the object's
// pose, and the renderer draws it with `material` as camera-facing quads.
class ParticleSystem : public Component {
 public:
  ParticleSimulation simulation;
  std::shared_ptr<Material> material;

  ParticleSettings& settings() { return simulation.settings; }
  void Play() { simulation.play(); }
  // Stops emitting; the particles in flight live out their lifetime unless cleared.
  void Stop(bool clear = false) { simulation.stop(clear); }
  void Clear() { simulation.clear(); }
  bool isPlaying() const { return simulation.isPlaying(); }
  bool isEmitting() const { return simulation.isEmitting(); }

 protected:
  void onEnable() override;
  void onFrame() override;
  void onDisable() override;
};

}  // namespace eng
