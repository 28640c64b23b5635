#include "game/VolverAlMenu.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scenes.h"

using namespace eng;

ENG_COMPONENT(VolverAlMenu) {
  t.field("escena", &VolverAlMenu::escena);
  t.op("Volver", &VolverAlMenu::Volver);
}

void VolverAlMenu::Volver() {
  // The closing scene may have stopped the clock; the title menu starts its own.
  world().time().setTimeScale(1);
  world().service<Scenes>().load(escena);
}
