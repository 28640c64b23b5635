#include "game/QuitGame.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(QuitGame) { t.op("Quit", &QuitGame::Quit); }

// The request goes in as the window's own close would, so whatever loop runs the game ends it
// the one way it knows.
void QuitGame::Quit() {
  InputEvent quit;
  quit.kind = InputEvent::Kind::Quit;
  world().service<Input>().queue({quit});
}
