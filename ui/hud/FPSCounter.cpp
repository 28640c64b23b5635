/*
 * Averages the frame rate over updateInterval seconds of game time and writes it to a label.
 * onFrame adds up the rate of each frame, then shows the mean and starts a new span; without a
 * label, onStart switches the component off.
 */
#include "ui/hud/FPSCounter.h"

#include <fmt/format.h>

#include "engine/core/texts.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(FPSCounter) {
  t.field("fpsText", &FPSCounter::fpsText);
  t.field("updateInterval", &FPSCounter::updateInterval);
  t.field("followsShowFpsSetting", &FPSCounter::followsShowFpsSetting);
}

void FPSCounter::onStart() {
  if (!fpsText) {
    log::error("FPSCounter: asigna una etiqueta de texto (fpsText) para mostrar los FPS");
    setEnabled(false);
    return;
  }
  timeLeft = updateInterval;
  Refresh();
}

void FPSCounter::Refresh() {
  if (followsShowFpsSetting && fpsText) fpsText->object().setActive(options::read(options::kShowFps));
}

void FPSCounter::onFrame() {
  const float dt = world().time().delta();
  // A frame of stopped game time (the pause menu) says nothing about the rate: 0 / 0.
  if (dt <= 0) return;
  timeLeft -= dt;
  // Delta is scaled time, so dividing the scale by it gives the real rate: at half speed a 0.02 s
  // frame has a delta of 0.01, and 0.5 / 0.01 is 50.
  accum += world().time().timeScale() / dt;
  ++frames;
  if (timeLeft > 0) return;
  fps = accum / static_cast<float>(frames);
  if (fpsText) {
    fpsText->text = texts::format("hud.fps", fmt::format("{:.1f}", fps));
    // Exactly 30 is yellow and exactly 45 is green.
    fpsText->color = fps < 30 ? Color(1, 0.3f, 0.3f, 1) : fps < 45 ? Color(1, 0.9f, 0.3f, 1) : Color(0.3f, 1, 0.3f, 1);
  }
  timeLeft = updateInterval;
  accum = 0;
  frames = 0;
}
