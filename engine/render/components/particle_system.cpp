/*
 * Advances the particle simulation each frame while it is playing, and keeps the emitter listed
 * with the render service while it is enabled.
 */
#include "engine/render/components/particle_system.h"

#include "engine/core/world.h"
#include "engine/render/render_service.h"

namespace eng {

void ParticleSystem::onEnable() { world().service<RenderService>().add(*this); }
void ParticleSystem::onDisable() { world().service<RenderService>().remove(*this); }

void ParticleSystem::onFrame() {
  if (!simulation.isPlaying()) return;
  simulation.simulate(world().time().delta(), transform().localToWorld());
}

}  // namespace eng
