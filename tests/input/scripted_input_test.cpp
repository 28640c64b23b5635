/*
 * Schedules taps, drags, keys and mouse actions on a ScriptedInput and checks what an InputState
 * makes of the events it emits. ScriptRun ties the two together: each step emits the events due at
 * the current frame and time, then passes them to beginFrame. Script positions are y up, and emit
 * gets the screen height so they survive the flip inside InputState.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input_state.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {
// Runs a script through InputState the way the game loop does, one frame at a time.
struct ScriptRun {
  ScriptedInput script;
  InputState input{{1000, 500}};
  int frame = 0;
  double fps = 60;
  // Time is derived from the frame number, so fps must be set before the first step. The counter
  // goes up last: after a step, frame is one past the frame just run.
  void step() {
    InputEvents events;
    script.emit(frame, frame / fps, input.screenSize().y, events);
    input.beginFrame(events);
    ++frame;
  }
};
}  // namespace

TEST(ScriptedInput, TapAtAFrameDownThenUp) {
  ScriptRun run;
  run.script.tap(When::frame(2), {600, 100}, 5);
  // Frames 0 and 1 come before the scheduled frame and must stay empty.
  run.step();
  run.step();
  EXPECT_EQ(run.input.touchCount(), 0);
  run.step();  // frame 2
  ASSERT_EQ(run.input.touchCount(), 1);
  EXPECT_EQ(run.input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(run.input.touches()[0].position, Vec2(600, 100));  // same space as InputState
  EXPECT_EQ(run.input.touches()[0].fingerId, 5);
  run.step();
  EXPECT_EQ(run.input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(run.script.finished());
}

TEST(ScriptedInput, DragMovesEveryFrameAndLiftsAtTheEnd) {
  ScriptRun run;
  run.fps = 10;
  run.script.drag(When::seconds(0.1), {100, 100}, {300, 200}, 0.4f);
  std::vector<TouchPhase> phases;
  std::vector<Vec2> positions;
  for (int i = 0; i < 9; ++i) {
    run.step();
    // Frames without a touch add nothing, so the lists hold only the drag's own frames.
    if (run.input.touchCount()) {
      phases.push_back(run.input.touches()[0].phase);
      positions.push_back(run.input.touches()[0].position);
    }
  }
  using P = TouchPhase;
  // At 10 fps the press falls in frame 1 (0.1 s), the moves in frames 2 to 5 and the lift in frame
  // 6, after the full 0.4 s.
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Ended}));
  ASSERT_EQ(positions.size(), 6u);
  EXPECT_NEAR(positions[0].x, 100, 1e-3);
  EXPECT_NEAR(positions[2].x, 200, 1e-3);  // half way after 0.2 s
  EXPECT_NEAR(positions[2].y, 150, 1e-3);
  EXPECT_NEAR(positions[4].x, 300, 1e-3);
  EXPECT_NEAR(positions[5].x, 300, 1e-3);
  EXPECT_TRUE(run.script.finished());
}

TEST(ScriptedInput, HeldKeyAndMouseActionsGoThroughTheSamePath) {
  ScriptRun run;
  run.fps = 10;
  run.script.holdKey(When::frame(0), Key::W, 0.3f);
  run.script.click(When::frame(1), {50, 450});
  run.script.wheel(When::frame(1), {0, 1});
  int heldFrames = 0;
  bool sawMouseFinger = false;
  for (int i = 0; i < 6; ++i) {
    run.step();
    // Adds 1 for each held frame: 0.3 s at 10 fps covers frames 0, 1 and 2, and the key is up from
    // frame 3.
    heldFrames += run.input.keyHeld(Key::W);
    // True right after frame 1 has run, the frame for which the click and the wheel were
    // scheduled.
    if (run.frame == 2) {
      EXPECT_TRUE(run.input.buttonWentDown(0));
      EXPECT_EQ(run.input.mouseWheel(), Vec2(0, 1));
      EXPECT_EQ(run.input.mousePosition(), Vec2(50, 450));
      sawMouseFinger = run.input.findTouch(InputState::kMouseFinger) != nullptr;
    }
  }
  EXPECT_EQ(heldFrames, 3);
  EXPECT_TRUE(sawMouseFinger);
  EXPECT_TRUE(run.script.finished());
}
