#pragma once
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/world.h"

class Autoplay;

// The running game without its loop: the world with its services, the first scene and, when
// asked for, the autoplay bot. The window loop, the headless loop and the screenshot share it.
struct GameSession {
  eng::World world;
  Autoplay* bot = nullptr;

  // False (with the reason printed) when the first scene cannot be read. `simulated`: frames
  // come from a simulated clock with nobody listening (headless play, screenshots).
  bool start(const Options& options, int screenWidth, int screenHeight, bool simulated);
};
