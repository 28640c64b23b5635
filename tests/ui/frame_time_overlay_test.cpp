/*
 * Drives the overlay with frames of fixed length for about half a second, then searches its
 * reading for each part: frame times, drawing counts, the simulation's share and the size of the
 * 3D view. The label on screen must carry the same text.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_service.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"
#include "ui/hud/FrameTimeOverlay.h"

using namespace eng;

TEST(FrameTimeOverlay, ShowsTheFrameTimeItsWorstTheDrawingTheSimulationsShareAndTheViewsSize) {
  struct Case {
    int fps;
    bool stutter;  // one frame of 0.1 s in the half second
    const char* first;
  };
  for (const Case c : {Case{60, false, "16.7 ms (60 fps), worst 16.7 ms"}, Case{30, false, "33.3 ms (30 fps), worst 33.3 ms"},
                       Case{60, true, "worst 100.0 ms"}}) {
    SCOPED_TRACE(c.first);
    World world;
    world.service<UiService>();
    RenderService& render = world.service<RenderService>();
    render.renderScale = 0.75f;
    auto& overlay = world.createObject("Overlay").addComponent<FrameTimeOverlay>();
    world.step(0);
    // Half a second is fps / 2 frames, such as 30 of 1/60 s. The long frame also raises the
    // average, so the stutter case looks only for the worst time, 0.1 s = 100.0 ms.
    for (int f = 0; f < c.fps / 2; ++f) world.step(c.stutter && f == 10 ? 0.1 : 1.0 / c.fps);
    const std::string& reading = overlay.reading();
    EXPECT_NE(reading.find(c.first), std::string::npos) << reading;
    EXPECT_NE(reading.find(std::to_string(render.lastFrame().drawCalls) + " draw calls, " +
                           std::to_string(render.lastFrame().triangles) + " triangles"),
              std::string::npos)
        << reading;
    EXPECT_NE(reading.find("simulation "), std::string::npos) << reading;
    EXPECT_NE(reading.find("3D view at 75% of the screen's size"), std::string::npos) << reading;
    // The test made no object of this name, so the overlay has to create its own label.
    const Text* label = world.find("FrameTime")->getComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, reading) << "what the corner shows";
  }
}
