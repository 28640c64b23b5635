/*
 * Adds a yaw step each frame, scaled by unscaled time: at 40, a 0.5 s frame turns 20 degrees.
 */
#include "world/Turntable.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(Turntable) { t.field("gradosPorSegundo", &Turntable::gradosPorSegundo); }

void Turntable::onFrame() {
  transform().rotate({0, world().time().unscaledDelta() * gradosPorSegundo, 0}, Transform::Space::Self);
}
