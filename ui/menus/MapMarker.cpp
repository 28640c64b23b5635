/*
 * Finds the player once at start if none is set, then each frame asks the plan where the player's
 * x and z lie and moves there, staying put while the plan has no answer.
 */
#include "ui/menus/MapMarker.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "ui/menus/MapDrawing.h"

using namespace eng;

ENG_COMPONENT(MapMarker) {
  t.field("plano", &MapMarker::plano).required();
  t.field("jugador", &MapMarker::jugador);
  t.field("altura", &MapMarker::altura).atLeast(0);
}

void MapMarker::onStart() {
  if (!jugador) jugador = world().findWithTag("Player");
}

void MapMarker::onFrame() {
  if (!plano || !jugador) return;
  const Vec3 at = jugador->transform().position();
  Vec3 onPaper;
  if (!plano->onSheet(Vec2(at.x, at.z), onPaper)) return;
  transform().setPosition(onPaper + Vec3(0, altura, 0));
  // Only the heading: the player's forward laid flat on the plan.
  const Vec3 f = jugador->transform().forward();
  // Yaw alone, so looking up or down does not tip the mark: forward (1, 0, 0) gives 90 degrees
  // about y.
  transform().setRotation(glm::angleAxis(std::atan2(f.x, f.z), Vec3(0, 1, 0)));
}
