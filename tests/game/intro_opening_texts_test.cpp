/*
 * Plays a level's opening frame by frame and checks when its texts appear, how they fade and what
 * is switched over when the player gets control. OpeningScene wires a TextFadeManager to cameras,
 * canvases and player, then runs the first frame. Most tests go on from there with
 * runUntilHandedOver(), which records the visible texts; the active player camera is the sign that
 * the handover took place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/ui/components/text.h"
#include "player/TouchCameraRotation.h"
#include "player/JoystickPlayerController.h"
#include "ui/hud/TextFadeManager.h"

using namespace eng;

namespace {


// A level's opening with three texts (and an empty entry) over the intro camera.
struct OpeningScene {
  LogCapture quiet;
  World world;
  // Members are built in the order they are declared: the world before its objects, and
  // introCanvas before the label that is parented to it.
  SceneObject& introCamera = world.createObject("CamaraIntro");
  SceneObject& playerCamera = world.createObject("CamaraPlayer");
  SceneObject& introCanvas = world.createObject("CanvasIntro");
  SceneObject& skip = world.createObject("BotonSkip");
  SceneObject& controls = world.createObject("CanvasMenu");
  SceneObject& player = world.createObject("Player");
  Text& label = world.createObject("Texto", &introCanvas.transform()).addComponent<Text>();
  TouchCameraRotation& look = player.addComponent<TouchCameraRotation>();
  TextFadeManager& opening = world.createObject("Opening").addComponent<TextFadeManager>();
  Camera& playerView = playerCamera.addComponent<Camera>();
  std::vector<std::string> shown;  // every text that became visible, in order

  explicit OpeningScene(std::vector<std::string> texts = {"The night shift never ended.", "", "Find the documents.", "Get out."}) {
    playerView.setEnabled(false);  // as the game manager leaves it after a death
    playerCamera.setTag("MainCamera");
    // Set to true so that the tests can see the opening take the look control away and give it
    // back.
    look.girable = true;
    label.color = Color(0.9f, 0.1f, 0.1f, 1);
    opening.textoPrincipal = &label;
    opening.camaraIntro = &introCamera;
    opening.camaraPLayer = &playerCamera;
    opening.canvasIntro = &introCanvas;
    opening.botonSkip = &skip;
    opening.canvasMenu = &controls;
    opening.joystickPlayerController = &player.addComponent<JoystickPlayerController>();
    opening.touchtodesactivate = &player;
    opening.textosParaMostrar = std::move(texts);
    // The fields have to be wired before this step, because the opening starts in it. With no text
    // to show it even hands control over within this one frame.
    world.step(1 / 60.f);  // the level's first frame
  }
  bool handedOver() const { return playerCamera.activeSelf(); }
  // Runs frames until the player has control or `limit` seconds pass; the game time since the
  // level began.
  double runUntilHandedOver(double limit, double skipAt = -1) {
    // The limit is in game time, so this may be called only while game time runs; with the time
    // scale at 0 the loop would not end, which is why the stopped-time test uses world.advance().
    while (!handedOver() && world.time().time() < limit) {
      world.step(1 / 60.f);
      const double t = world.time().time();
      // A text counts once its alpha is above 0 and is recorded again only when it changes, so the
      // many frames of one text give one entry.
      if (label.color.a > 0 && (shown.empty() || shown.back() != label.text)) shown.push_back(label.text);
      // The skip button comes up after the first 2 s; two frames are allowed for it to appear.
      if (!handedOver() && t >= 2 + 1 / 30.0) {
        EXPECT_TRUE(skip.activeSelf()) << "at " << t;
      }
      if (skipAt >= 0 && t >= skipAt) opening.SkipearTextos();
    }
    return world.time().time();
  }
};
struct Opening : ::testing::Test, OpeningScene {};

}  // namespace

TEST_F(Opening, ThreeTextsHandControlOverAfterFifteenAndAHalfSeconds) {
  EXPECT_FALSE(look.girable);
  EXPECT_FALSE(playerCamera.activeSelf());
  EXPECT_TRUE(introCamera.activeSelf());
  EXPECT_FALSE(controls.activeSelf());
  EXPECT_FALSE(skip.activeSelf());
  EXPECT_EQ(opening.waitingTexts(), 3u) << "the empty entry is skipped";

  const double took = runUntilHandedOver(20);
  // 2 s of waiting, then 0.5 s in, 3 s at full and 1 s out for each of three texts: 2 + 3 * 4.5 =
  // 15.5. The upper bound allows one frame for each of these ten stages.
  EXPECT_GE(took, 15.5 - 1e-6);
  EXPECT_LE(took, 15.5 + 10 / 60.0);
  EXPECT_EQ(shown, (std::vector<std::string>{"The night shift never ended.", "Find the documents.", "Get out."}));
  EXPECT_EQ(label.color.r, 0.9f) << "only the alpha is animated";
  EXPECT_TRUE(look.girable);
  EXPECT_TRUE(playerView.enabled()) << "the player's camera component is switched on";
  EXPECT_FALSE(introCamera.activeSelf());
  EXPECT_TRUE(controls.activeSelf());
  EXPECT_FALSE(introCanvas.activeSelf());
  EXPECT_FALSE(skip.activeSelf());
}

TEST_F(Opening, SkippingDuringTheSecondTextEndsEverythingAtOnce) {
  // The first text ends at 2 + 4.5 = 6.5 s, so at 7 s the second has just faded in and the third
  // has not been shown.
  const double took = runUntilHandedOver(20, 7.0);
  EXPECT_NEAR(took, 7.0, 1 / 60.0);
  EXPECT_EQ(shown, (std::vector<std::string>{"The night shift never ended.", "Find the documents."}));
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(label.color.a, 0);
  EXPECT_FALSE(skip.activeSelf());
  EXPECT_TRUE(look.girable);

  // Nothing of the sequence comes back: it would show a text or hand over a second time.
  introCanvas.setActive(true);
  world.advance(15);
  EXPECT_EQ(label.text, "");
  EXPECT_TRUE(introCanvas.activeSelf());
}

TEST_F(Opening, WithGameTimeStoppedTheSequenceWaits) {
  world.time().setTimeScale(0);
  world.advance(20);
  EXPECT_FALSE(skip.activeSelf());
  EXPECT_EQ(label.color.a, 0);
  EXPECT_FALSE(handedOver());
}

// Each fade takes its first step in the frame it starts: the first visible alpha is one frame's
// worth in, and the way out starts one frame's worth below full.
TEST_F(Opening, FadesAdvanceInTheirFirstFrame) {
  std::vector<float> alphas;
  // Ends 0.1 s after the first text is gone. The second text is then still fading in, so the last
  // alpha of 1 in the list belongs to the first.
  while (world.time().time() < 2 + 0.5 + 3 + 1 + 0.1) {
    world.step(1 / 60.f);
    alphas.push_back(label.color.a);
  }
  const auto firstVisible = std::find_if(alphas.begin(), alphas.end(), [](float a) { return a > 0; });
  ASSERT_NE(firstVisible, alphas.end());
  // One frame of a 0.5 s fade is 0.033, the next makes it 0.067.
  EXPECT_NEAR(*firstVisible, (1 / 60.f) / 0.5f, 1e-4f);
  EXPECT_NEAR(*(firstVisible + 1), 2 * (1 / 60.f) / 0.5f, 1e-4f);
  const auto lastFull = std::find_if(alphas.rbegin(), alphas.rend(), [](float a) { return a == 1; });
  ASSERT_NE(lastFull, alphas.rend());
  // On a reverse iterator, minus one is the frame after: the first of the 1 s fade-out, at 1 -
  // 0.0167 = 0.983.
  EXPECT_NEAR(*(lastFull - 1), 1 - (1 / 60.f) / 1.f, 1e-4f);
}

// The constructor has already run the first frame, so these checks follow it directly: no text, or
// only empty ones, must mean no waiting at all.
TEST(OpeningWithoutTexts, HandsControlOverAtOnce) {
  for (const std::vector<std::string>& texts : {std::vector<std::string>{}, std::vector<std::string>{"", ""}}) {
    SCOPED_TRACE(texts.size());
    OpeningScene scene(texts);
    EXPECT_TRUE(scene.handedOver());
    EXPECT_TRUE(scene.playerView.enabled());
    EXPECT_FALSE(scene.introCamera.activeSelf());
    EXPECT_TRUE(scene.controls.activeSelf());
    EXPECT_TRUE(scene.look.girable);
    EXPECT_FALSE(scene.introCanvas.activeSelf());
    EXPECT_FALSE(scene.skip.activeSelf());
  }
}
