// The first links of the real level's chain, played as a player plays it: fingers on the screen
// and keys, watching the view. The key to cell 320 from the nurse station, the cell's locked
// door, the document inside; then in the office the UV flashlight showing the time on the wall,
// the clock's three hands set and the red button moving the chair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/input/input.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "player/CrosshairWithHandIcon.h"
#include "player/TouchCameraRotation.h"
#include "world/Inventory.h"
#include "world/TriggerActivator.h"
#include "world/VerySimpleUVController.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {
constexpr float kW = 1280, kH = 720;
constexpr float kUi = kH / 1080;  // the interface's scale on this screen

struct Level : ::testing::Test {
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  Input& input = world.service<Input>();

  Level() {
    input.setScreenSize({kW, kH});
    world.service<UiService>();
    world.service<RenderService>();
    world.service<Scenes>().setBackgroundLoads(false);
    std::string error;
    auto doc = parseSceneFile(Scenes::pathOf("Level_1"), error);
    EXPECT_TRUE(doc) << error;
    auto report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    // The level's hunters are left out: this is about what the player can take and open.
    for (SceneObject* root : world.roots())
      if (root->name().rfind("Hunters", 0) == 0) root->setActive(false);
    world.step(1 / 60.0);
    // The opening texts are skipped with their button, bottom right.
    tap({kW - 120 * kUi, 60 * kUi});
    for (int i = 0; i < 60 * 40 && !world.find("Controls"); ++i) frames(1);
  }
  int next() { return static_cast<int>(world.frame()) + 1; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1 / 60.0);
  }
  void tap(Vec2 at) {
    input.script().tap(When::frame(next()), at);
    frames(8);
  }
  SceneObject& body() { return *world.findWithTag("Player"); }
  SceneObject& eye() { return *world.findWithTag("MainCamera"); }
  Inventory& inv() { return *world.find("Inventory")->getComponent<Inventory>(); }
  CrosshairWithHandIcon& cross() { return *eye().getComponent<CrosshairWithHandIcon>(); }
  template <class T>
  T& on(const char* path) {
    SceneObject* o = world.findIncludingInactive(path);
    EXPECT_TRUE(o) << path;
    return *o->getComponent<T>();
  }

  // Drags a finger on the right half until the view's centre is on the point.
  bool aimAt(Vec3 point) {
    auto& look = *body().getComponent<TouchCameraRotation>();
    auto errors = [&] {
      const Vec3 d = point - eye().transform().position();
      const float yaw = deltaAngle(body().transform().eulerAngles().y, glm::degrees(std::atan2(d.x, d.z)));
      const float pitch = glm::degrees(std::atan2(-d.y, glm::length(Vec2(d.x, d.z)))) - look.verticalAngle();
      return Vec2(yaw, pitch);
    };
    Vec2 finger{900, 420};
    input.script().touchDown(When::frame(next()), finger, 3);
    frames(2);
    for (int i = 0; i < 900; ++i) {
      const Vec2 e = errors();
      if (std::abs(e.x) < 0.5f && std::abs(e.y) < 0.5f) break;
      const float perPixel = look.horizontalSensitivity / 60;
      finger += Vec2(std::clamp(e.x / perPixel, -25.f, 25.f), std::clamp(-e.y / perPixel, -25.f, 25.f));
      if (finger.x < 700 || finger.x > 1100 || finger.y < 150 || finger.y > 650) {
        input.script().touchUp(When::frame(next()), finger, 3);
        frames(2);
        finger = {900, 420};
        input.script().touchDown(When::frame(next()), finger, 3);
        frames(2);
        continue;
      }
      input.script().touchMove(When::frame(next()), finger, 3);
      frames(1);
    }
    input.script().touchUp(When::frame(next()), finger, 3);
    frames(3);
    const Vec2 e = errors();
    return std::abs(e.x) < 1 && std::abs(e.y) < 1;
  }
  // The hand icon sits below the crosshair.
  void tapHand() { tap({kW / 2, kH / 2 - 150 * kUi}); }
  void closeCloseUp() { tap({kW / 2, 110 * kUi}); }
  // Turns toward the point on the floor and walks there with the W key.
  bool walkTo(Vec2 xz, float within = 0.25f) {
    for (int leg = 0; leg < 6; ++leg) {
      const Vec3 p = body().transform().position();
      const float left = glm::length(xz - Vec2(p.x, p.z));
      if (left <= within) return true;
      aimAt({xz.x, eye().transform().position().y, xz.y});
      const float seconds = (left - within * 0.5f) / 3.5f;
      input.script().holdKey(When::frame(next()), Key::W, std::max(seconds, 1 / 30.f));
      frames(static_cast<int>(std::ceil(seconds * 60)) + 4);
    }
    const Vec3 p = body().transform().position();
    return glm::length(xz - Vec2(p.x, p.z)) <= within;
  }
  bool solved(int hand) {
    return on<TriggerActivator>(("Stop_" + std::to_string(hand)).c_str()).isActivated;
  }
};
}  // namespace

TEST_F(Level, TheCellKeyItsLockedDoorADocumentTheUVTimeAndTheClockPuzzle) {
  ASSERT_TRUE(world.find("Controls")) << "control is the player's";

  // Out of the cell and into the nurse station, opening both doors with the hand.
  ASSERT_TRUE(aimAt({3.5f, 1.2f, 8.5f}));
  tapHand();
  frames(90);
  ASSERT_TRUE(walkTo({3.5f, 9.8f}));
  ASSERT_TRUE(walkTo({5.5f, 10.6f}));
  ASSERT_TRUE(aimAt({5.5f, 1.2f, 12.5f}));
  tapHand();
  frames(90);
  ASSERT_TRUE(walkTo({5.5f, 13.6f}));
  ASSERT_TRUE(walkTo({6.2f, 16.6f}));

  // The key to cell 320 in the desk's drawer.
  ASSERT_TRUE(aimAt(world.find("llave_320")->transform().position()));
  EXPECT_TRUE(cross().handShown());
  tapHand();
  EXPECT_TRUE(inv().LLave320);
  EXPECT_TRUE(world.find("VistaLlave")) << "its close-up";
  EXPECT_EQ(world.time().timeScale(), 0);
  closeCloseUp();
  EXPECT_EQ(world.time().timeScale(), 1);

  // Back along the ward to the planked door of cell 320: the key opens it for good.
  ASSERT_TRUE(walkTo({5.5f, 13.6f}));
  ASSERT_TRUE(walkTo({5.5f, 10.6f}));
  ASSERT_TRUE(walkTo({9.5f, 10.2f}));
  Ref<SceneObject> blocker(world.find("BLQ_Cel_320"));
  ASSERT_TRUE(blocker);
  ASSERT_TRUE(aimAt({9.5f, 1.1f, 8.92f}));
  tapHand();
  frames(2);
  EXPECT_FALSE(blocker) << "the key opens the cell for good";
  ASSERT_TRUE(aimAt({9.5f, 1.2f, 8.5f}));
  tapHand();
  frames(90);
  ASSERT_TRUE(walkTo({9.5f, 7.4f}));
  ASSERT_TRUE(walkTo({8.6f, 6.0f}));

  // The document on the bed.
  SceneObject* document = world.find("Documentos");
  ASSERT_TRUE(document && document->transform().parent()->object().name() == "Cell320");
  ASSERT_TRUE(aimAt(document->transform().position()));
  tapHand();
  EXPECT_EQ(inv().Documents, 1);
  closeCloseUp();

  // The office, far down the chain, with the player standing inside its door. Each hand turns
  // while he stands on its plate; he steps back off once it is in place.
  body().transform().setPosition({42.5f, 0, 7.3f});
  frames(2);

  // The UV flashlight from the shelf; its button shows the time written on the wall.
  EXPECT_FALSE(world.find("UVButton")) << "no button before the torch is found";
  ASSERT_TRUE(walkTo({38.6f, 4.2f}));
  ASSERT_TRUE(aimAt(world.find("Linterna_UV")->transform().position()));
  tapHand();
  closeCloseUp();
  auto& uv = on<VerySimpleUVController>("OfficePuzzle");
  const Vec3 writing = world.find("TiempoUV")->transform().position();
  ASSERT_TRUE(walkTo({writing.x, writing.z + 3}));
  ASSERT_TRUE(aimAt(writing));
  frames(60);
  EXPECT_FALSE(uv.revealed(0)) << "not in the plain light";
  tap({kW - 100 * kUi, kH / 2});  // the UV button, on the right
  frames(60);
  EXPECT_TRUE(uv.revealed(0));
  EXPECT_GT(uv.opacity(0), 0.9f);
  for (int hand = 1; hand <= 3; ++hand) {
    SCOPED_TRACE(hand);
    const Vec3 plate = world.find(("Placa_" + std::to_string(hand)).c_str())->transform().position();
    ASSERT_TRUE(walkTo({plate.x, 7.3f}));
    ASSERT_TRUE(walkTo({plate.x, plate.z}, 0.15f));
    int waited = 0;
    while (!solved(hand) && waited++ < 60 * 30) frames(1);
    ASSERT_TRUE(solved(hand));
    input.script().holdKey(When::frame(next()), Key::S, 0.4f);
    frames(30);
    EXPECT_TRUE(solved(hand)) << "still in place after stepping off";
  }

  // The red button moves the chair off the master key.
  const Vec3 chairBefore = world.find("Silla")->transform().position();
  ASSERT_TRUE(walkTo({44.6f, 3.2f}));
  ASSERT_TRUE(aimAt(world.find("Boton_Rojo")->transform().position()));
  tapHand();
  EXPECT_TRUE(world.find("ChairCamera")) << "the reward is shown";
  frames(120);
  EXPECT_GT(glm::length(world.find("Silla")->transform().position() - chairBefore), 0.5f);
  EXPECT_FALSE(world.find("ChairCamera"));
}

TEST_F(Level, ThePauseMenuQuitsOrLeadsToTheTitleMenuAndItsMessagesShowOverIt) {
  tap({1213, kH - 60});  // ITEMS
  frames(30);
  SceneObject* panel = world.find("PausePanel");
  ASSERT_NE(panel, nullptr) << "the pause menu is open";
  // A message that plays while the game is paused is read over the panel, not half hidden
  // under it with its strip showing at both sides.
  const SceneObject* bar = world.find("MessageBar");
  ASSERT_TRUE(bar && &bar->transform().parent()->object() == &panel->transform().parent()->object());
  const auto& siblings = panel->transform().parent()->children();
  auto at = [&](const SceneObject* o) { return std::find(siblings.begin(), siblings.end(), &o->transform()) - siblings.begin(); };
  EXPECT_GT(at(bar), at(panel)) << "the message bar is drawn over the pause panel";

  auto middleOf = [&](const char* name) {
    const auto corners = rectTransformOf(*world.find(name)).screenCorners();
    return (corners[0] + corners[2]) * 0.5f;
  };
  input.script().tap(When::frame(next()), middleOf("QuitButton"));
  bool quit = false;
  for (int i = 0; i < 8; ++i) {
    frames(1);
    quit |= input.quitRequested();
  }
  EXPECT_TRUE(quit) << "QUIT ends the game as closing its window does";

  tap(middleOf("TitleMenuButton"));
  frames(2);
  EXPECT_EQ(world.sceneName(), "Intro");
  EXPECT_EQ(world.time().timeScale(), 1);
}
