#include "world/BloqueoFinal.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scenes.h"

using namespace eng;

ENG_COMPONENT(BloqueoFinal) {}

void BloqueoFinal::ComprobarDocumentos(int documentos) {
  // 1 The message bar's "To escape the asylum, you must find all 4 of Dr. Morvane's documents."
  //   goes here once the bar is assigned.
  if (documentos <= 3) return;
  // 2
  log::info("escapada del manicomio");
  world().service<Scenes>().load("End");
}
