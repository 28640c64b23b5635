// The game as a phone with no keyboard and no mouse plays it: every finger goes into SDL's queue
// as the phone's touch screen puts it there (normalized coordinates, one id per finger), and the
// game's own window loop takes it through the platform layer into the input queue.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>

#include "app/game_session.h"
#include "app/window_loop.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/platform/application.h"
#include "engine/platform/window.h"
#include "engine/render/components/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/components/floating_joystick.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "player/TouchCameraRotation.h"
#include "world/DoorController.h"
#include "world/Inventory.h"
#include "platform/simulated_clock.h"

using namespace eng;
using eng::test::SimulatedClock;

namespace {

float flat(Vec3 v) { return glm::length(Vec2(v.x, v.z)); }

// A small landscape phone screen, 20:9 and 5 inches across: the interface is scaled up for its
// density, larger than its share of the screen.
class Phone {
 public:
  static constexpr int kWidth = 1600, kHeight = 720;
  static constexpr float kDpi = 350;
  // Finger ids as a touch screen numbers them: the thumb that walks, the one that looks.
  static constexpr SDL_FingerID kWalkFinger = 11, kLookFinger = 12, kTapFinger = 13, kSecondFinger = 14;

  bool open() {
    WindowOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    window_ = Window::open(o);
    if (!window_) return false;
    EXPECT_TRUE(session.start(Options{}, window_->width(), window_->height(), true));
    loop_.emplace(session, *window_, kDpi, clock_.timer());
    return true;
  }

  World& world() { return session.world; }
  double now() const { return clock_.seconds(); }

  // A rate the settings cannot choose (10, 240) is held as a device would hold it, every frame.
  int heldFrameRate = 0;
  void frame() {
    if (heldFrameRate > 0) application::setTargetFrameRate(heldFrameRate);
    ASSERT_FALSE(loop_->turn()) << "the game ended";
  }
  void wait(double seconds) {
    const double end = now() + seconds;
    while (now() < end && !testing::Test::HasFatalFailure()) frame();
  }
  // Frames until the condition holds; false after `limit` seconds.
  bool waitUntil(const std::function<bool()>& condition, double limit) {
    const double end = now() + limit;
    while (!condition()) {
      if (now() > end || testing::Test::HasFatalFailure()) return false;
      frame();
    }
    return true;
  }

  // A finger on the glass, at a point in screen pixels (y up, as the game reports them).
  void finger(Uint32 type, SDL_FingerID id, Vec2 point, Vec2 moved = {0, 0}) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = point.x / kWidth;
    e.tfinger.y = 1 - point.y / kHeight;
    e.tfinger.dx = moved.x / kWidth;
    e.tfinger.dy = -moved.y / kHeight;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void tapAt(Vec2 point) {
    finger(SDL_FINGERDOWN, kTapFinger, point);
    frame();
    finger(SDL_FINGERUP, kTapFinger, point);
    wait(0.25);
  }
  // Taps the middle of a thing on screen once it is shown, closing an ad that comes over it
  // first, as a player would.
  bool tap(const char* name, double limit = 20) {
    if (!waitUntil([&] { return shown(name); }, limit)) return false;
    wait(0.3);
    if (shown("HouseAdClose")) {
      wait(1);
      tapAt(middleOf("HouseAdClose"));
    }
    if (!shown(name)) return false;
    tapAt(middleOf(name));
    return true;
  }
  // The first start's brightness screen: its slider dragged a little by a finger, then OK.
  bool passBrightnessScreen() {
    frame();
    if (!shown("BrightnessLevel")) return true;
    const auto corners = rectTransformOf(*world().find("BrightnessLevel")).screenCorners();
    Vec2 at = (corners[0] + corners[2]) * 0.5f;
    const float step = (corners[2].x - corners[0].x) * 0.01f;
    finger(SDL_FINGERDOWN, kTapFinger, at);
    frame();
    for (int f = 0; f < 10; ++f) {
      at.x += step;
      finger(SDL_FINGERMOTION, kTapFinger, at, Vec2(step, 0));
      frame();
    }
    finger(SDL_FINGERUP, kTapFinger, at);
    wait(0.5);
    return tap("BrightnessConfirm", 2) && waitUntil([&] { return !shown("BrightnessConfirm"); }, 2);
  }

  // PLAY, then the key on the level choice (its ad, when one comes over it, goes first): true
  // when the choice is left for the title.
  bool backFromTheLevelChoice(SDL_Scancode key) {
    if (!tap("PlayButton") || !waitUntil([&] { return shown("NormalLevelButton"); }, 3)) return false;
    wait(1);
    if (shown("HouseAdClose")) press(key);
    press(key);
    return waitUntil([&] { return !shown("NormalLevelButton"); }, 3);
  }

  // The window system's word that the game lost or got back the player's attention.
  void window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    frame();
  }
  // A hardware button: the phone's back button, or a keyboard's Escape.
  void press(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.timestamp = SDL_GetTicks();
      e.key.keysym.scancode = code;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      ASSERT_EQ(SDL_PushEvent(&e), 1);
      frame();
    }
    wait(0.2);
  }

  bool shown(const char* name) {
    SceneObject* o = world().find(name);
    return o && o->activeInHierarchy();
  }
  Vec2 middleOf(const char* name) {
    const auto corners = rectTransformOf(*world().find(name)).screenCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }

  SceneObject& player() { return *world().findWithTag("Player"); }
  TouchCameraRotation& look() { return *world().findComponent<TouchCameraRotation>(); }

  // The look finger dragged on the right half until the view faces the point (and, with
  // `pitch`, looks up or down at it); it is lifted and put down again before it leaves its half.
  bool turnTo(Vec3 point, bool pitch) {
    const Vec2 home(kWidth * 0.75f, kHeight * 0.5f);
    Vec2 at = home;
    finger(SDL_FINGERDOWN, kLookFinger, at);
    frame();
    for (int frames = 0; frames < 1200; ++frames) {
      const Vec2 wanted = lookLeft(point, pitch);
      if (std::abs(wanted.x) < 1 && std::abs(wanted.y) < 1.5f) break;
      at += steer(wanted);
      if (at.x < kWidth * 0.55f || at.x > kWidth * 0.97f || at.y < kHeight * 0.1f || at.y > kHeight * 0.9f) {
        finger(SDL_FINGERUP, kLookFinger, at);
        frame();
        at = home;
        finger(SDL_FINGERDOWN, kLookFinger, at);
        frame();
        continue;
      }
      finger(SDL_FINGERMOTION, kLookFinger, at);
      frame();
    }
    finger(SDL_FINGERUP, kLookFinger, at);
    frame();
    const Vec2 left = lookLeft(point, pitch);
    return std::abs(left.x) < 2 && std::abs(left.y) < 3;
  }

  // Walks the navigation mesh's way to within `reach` of the point, opening with the hand icon
  // each shut door that ends the way.
  bool walkTo(Vec3 point, float reach) {
    auto& nav = world().service<Navigation>();
    const auto goal = nav.samplePosition(point, 2.5f);
    if (!goal) return false;
    for (int attempt = 0; attempt < 4; ++attempt) {
      NavPath path;
      if (nav.calculatePath(player().transform().position(), *goal, path) == NavPathStatus::Invalid) return false;
      walkAlong(path.corners, point, reach);
      if (flat(point - player().transform().position()) < reach + 0.3f) return true;
      if (path.status == NavPathStatus::Complete || !openDoorBy(path.corners.back())) return false;
    }
    return false;
  }

  // Corner to corner: facing the next one first, then the left thumb holds the stick forward
  // while the right one steers.
  void walkAlong(const std::vector<Vec3>& corners, Vec3 point, float reach) {
    const float radius = world().findComponent<FloatingJoystick>()->radiusPixels();
    const Vec2 stick(kWidth * 0.2f, kHeight * 0.3f), home(kWidth * 0.75f, kHeight * 0.5f);
    const double giveUp = now() + 60;
    auto here = [&] { return player().transform().position(); };
    for (size_t corner = 1; corner < corners.size() && now() < giveUp && flat(point - here()) >= reach;) {
      const Vec3 to = corners[corner];
      const float near = corner + 1 == corners.size() ? 0.3f : 0.45f;
      if (flat(to - here()) < near) {
        ++corner;
        continue;
      }
      turnTo(to, false);
      Vec2 at = home;
      finger(SDL_FINGERDOWN, kWalkFinger, stick);
      finger(SDL_FINGERDOWN, kLookFinger, at);
      frame();
      finger(SDL_FINGERMOTION, kWalkFinger, stick + Vec2(0, radius), Vec2(0, radius));
      frame();
      // Until it is there, or it went past (a wide turn left): then it faces it again.
      while (now() < giveUp && flat(point - here()) >= reach && flat(to - here()) >= near &&
             std::abs(lookLeft(to, false).x) < 50) {
        at += steer(lookLeft(to, false));
        if (at.x < kWidth * 0.55f || at.x > kWidth * 0.97f) {
          finger(SDL_FINGERUP, kLookFinger, at);
          frame();
          at = home;
          finger(SDL_FINGERDOWN, kLookFinger, at);
        } else {
          finger(SDL_FINGERMOTION, kLookFinger, at);
        }
        frame();
      }
      finger(SDL_FINGERUP, kWalkFinger, stick + Vec2(0, radius));
      finger(SDL_FINGERUP, kLookFinger, at);
      wait(0.2);
    }
  }

  // The shut door nearest to where a way ends: up to it, and the hand icon on it.
  bool openDoorBy(Vec3 end) {
    DoorController* door = nullptr;
    float nearest = 3;
    for (DoorController* d : world().findComponents<DoorController>()) {
      const float away = glm::length(frameOf(*d).position() - end);
      if (!d->isOpen && away < nearest) nearest = away, door = d;
    }
    if (!door) return false;
    const Vec3 at = frameOf(*door).position();
    Vec3 through = frameOf(*door).forward();
    if (glm::dot(through, at - player().transform().position()) < 0) through = -through;
    walkAlong({player().transform().position(), at - through * 1.3f}, at - through * 1.3f, 0.3f);
    if (!handOn(door->transform().transformPoint({0.5f, 1.1f, 0})) || !waitUntil([&] { return door->isOpen; }, 2)) return false;
    wait(1.5);  // the leaf swings out of the way
    return true;
  }
  static const Transform& frameOf(DoorController& door) {
    return door.transform().parent() ? *door.transform().parent() : door.transform();
  }

  // Of the things of that name, the one the shortest walk leads to (a shut door on the way
  // ends the mesh's way before it; a thing beyond where the way ends counts the rest double).
  SceneObject* nearest(const char* name) {
    auto& nav = world().service<Navigation>();
    SceneObject* best = nullptr;
    float shortest = 1e9f;
    collect(name, [&](SceneObject& o) {
      const auto end = nav.samplePosition(o.transform().position(), 2.5f);
      NavPath path;
      if (!end || nav.calculatePath(player().transform().position(), *end, path) == NavPathStatus::Invalid) return;
      const float walk = path.length() + 2 * flat(o.transform().position() - path.corners.back());
      if (walk < shortest) shortest = walk, best = &o;
    });
    return best;
  }
  void collect(const char* name, const std::function<void(SceneObject&)>& found) {
    std::function<void(Transform&)> visit = [&](Transform& t) {
      if (t.object().name() == name && t.object().activeInHierarchy()) found(t.object());
      for (Transform* c : t.children()) visit(*c);
    };
    for (SceneObject* root : world().roots()) visit(root->transform());
  }

  // The crosshair on the point, and a tap on the hand icon once it shows over what is there.
  bool handOn(Vec3 point) {
    if (!turnTo(point, true)) return false;
    auto handUp = [&] {
      SceneObject* hand = world().find("Hand");
      auto* image = hand ? hand->getComponent<Image>() : nullptr;
      return image && hand->activeInHierarchy() && image->color.a > 0.1f;
    };
    return waitUntil(handUp, 2) && tap("Hand", 1);
  }

  // Walks up to a thing and takes it with the hand icon; the close-up that opens is left by its
  // exit button, or by the phone's back button.
  enum class Leave { ByExitButton, ByBackButton };
  bool pickUp(const char* name, Leave leave = Leave::ByExitButton) {
    SceneObject* nearestThing = nearest(name);
    if (!nearestThing) return false;
    const Ref<SceneObject> thing(nearestThing);  // a thing taken may be gone the next frame
    Vec3 point = thing->transform().position();
    if (auto* box = thing->getComponent<BoxCollider>()) point = thing->transform().transformPoint(box->center);
    if (!walkTo(point, 1.6f)) {
      ADD_FAILURE() << "the walk to " << name << " ended " << flat(point - player().transform().position()) << " m away";
      return false;
    }
    if (!handOn(point)) return false;
    if (waitUntil([&] { return shown("CloseUpExit"); }, 1)) {
      wait(0.8);
      if (leave == Leave::ByBackButton) press(SDL_SCANCODE_AC_BACK);
      else if (!tap("CloseUpExit", 1)) return false;
      if (!waitUntil([&] { return !shown("CloseUpExit"); }, 1)) return false;
    }
    return waitUntil([&] { return !thing || !thing->activeInHierarchy(); }, 2);
  }

  GameSession session;

 private:
  // Degrees still to turn: sideways, and up or down (0 without pitch).
  Vec2 lookLeft(Vec3 point, bool pitch) {
    Transform& body = player().transform();
    const Vec3 d = point - body.position();
    const float yaw = deltaAngle(body.eulerAngles().y, std::atan2(d.x, d.z) * kRadToDeg);
    if (!pitch) return {yaw, 0};
    const Vec3 eye = Camera::main(world())->transform().position();
    const Vec3 e = point - eye;
    const float wanted = std::clamp(-std::atan2(e.y, flat(e)) * kRadToDeg, look().minVerticalAngle + 1, look().maxVerticalAngle - 1);
    return {yaw, wanted - look().verticalAngle()};
  }
  // A frame's finger movement for the turn that is left, in screen pixels: the look turns by
  // reference pixels (a 1080-pixel-high screen) times its sensitivity / 60.
  Vec2 steer(Vec2 degrees) {
    const Vec2 reference(degrees.x * 60 / look().horizontalSensitivity, -degrees.y * 60 / look().verticalSensitivity);
    return glm::clamp(reference * 0.7f, Vec2(-30), Vec2(30)) * (kHeight / 1080.f);
  }

  SimulatedClock clock_;
  std::unique_ptr<Window> window_;
  std::optional<WindowLoop> loop_;
};

// The whole play at each frame rate a phone may hold: 30 and 60 chosen as the settings choose
// them, the others held by the device.
class TouchOnly : public testing::TestWithParam<int> {
 protected:
  bool chosenInTheSettings() const { return GetParam() == 30 || GetParam() == 60; }
  void SetUp() override {
    if (chosenInTheSettings()) Settings::global().setInt("FPSLimit", GetParam());
  }
  void TearDown() override {
    Settings::global().deleteKey("FPSLimit");
    application::setVSyncCount(1);
    application::setTargetFrameRate(-1);
  }
};

TEST_P(TouchOnly, TheTitleMenuTheLevelsFirstMinutesTheInventoryAndTheMapByFingers) {
  Phone phone;
  if (!chosenInTheSettings()) phone.heldFrameRate = GetParam();
  if (!phone.open()) GTEST_SKIP() << "no GL context on this machine";
  World& world = phone.world();

  // The title menu; the back button steps back from the level choice, then on into the level.
  ASSERT_TRUE(phone.passBrightnessScreen());
  EXPECT_TRUE(phone.backFromTheLevelChoice(SDL_SCANCODE_AC_BACK)) << "back to the title";
  ASSERT_TRUE(phone.tap("PlayButton"));
  ASSERT_TRUE(phone.tap("NormalLevelButton"));
  ASSERT_TRUE(phone.tap("ContinueButton"));
  ASSERT_TRUE(phone.waitUntil([&] { return world.sceneName() == "Level_1"; }, 30)) << "the level loads";
  phone.frame();
  EXPECT_NEAR(world.time().unscaledDelta(), 1.0 / GetParam(), 1e-6) << "the frame rate the settings chose";

  // The opening's texts, skipped by a tap, then the player has the controls.
  phone.tap("SkipButton", 10);
  ASSERT_TRUE(phone.waitUntil([&] { return phone.look().girable; }, 60)) << "control handed over";

  // The hand icon, 150 units wide, is as wide in inches as on the phone the HUD is drawn for,
  // not the smaller share of this screen's pixels.
  SceneObject* hand = world.findIncludingInactive("Hand");
  ASSERT_NE(hand, nullptr);
  const auto corners = rectTransformOf(*hand).screenCorners();
  EXPECT_NEAR((corners[1].x - corners[0].x) / Phone::kDpi, 150 * UiCanvas::kInchesPerReferencePixel, 0.01f);

  // Looking: a drag on the right half turns the body.
  const float yaw = phone.player().transform().eulerAngles().y;
  const Vec3 aside = phone.player().transform().position() + angleAxis(yaw + 90, kUp) * Vec3(0, 0, 5);
  ASSERT_TRUE(phone.turnTo(aside, false)) << "a quarter turn to the right";

  // Walking with the stick and looking at once, to the torch and the map, taken with the hand icon.
  auto& inventory = *world.findComponent<Inventory>();
  ASSERT_TRUE(phone.pickUp("Linterna_I")) << "the torch";
  EXPECT_TRUE(phone.waitUntil([&] { return phone.shown("LightButton"); }, 2));
  ASSERT_TRUE(phone.pickUp("Mapa", Phone::Leave::ByBackButton)) << "the map, its close-up left by the back button";
  ASSERT_TRUE(phone.waitUntil([&] { return phone.shown("MapButton"); }, 2));

  // The torch by its button.
  ASSERT_TRUE(phone.tap("LightButton", 1));

  // The inventory by ITEMS: a slot tapped names its item; RESUME closes it.
  ASSERT_TRUE(phone.tap("InventoryButton", 1));
  ASSERT_TRUE(phone.waitUntil([&] { return inventory.menuOpen() && !inventory.transitioning(); }, 3));
  EXPECT_EQ(world.time().timeScale(), 0);
  ASSERT_TRUE(phone.tap("Slot0", 1));
  EXPECT_TRUE(phone.waitUntil([&] { return phone.shown("ItemName"); }, 1)) << "the slot names its item";
  ASSERT_TRUE(phone.tap("ResumeButton", 1));
  ASSERT_TRUE(phone.waitUntil([&] { return !inventory.menuOpen() && !inventory.transitioning(); }, 3));
  EXPECT_EQ(world.time().timeScale(), 1);

  // The map: two fingers spread apart zoom it out, and BACK leaves it.
  ASSERT_TRUE(phone.tap("MapButton", 1));
  ASSERT_TRUE(phone.waitUntil([&] { return inventory.mapShown(); }, 1));
  Camera& map = *inventory.camaraMap->getComponent<Camera>();
  phone.wait(2);  // the map camera settles on its view
  const float zoom = map.orthographicSize;
  const Vec2 middle(Phone::kWidth * 0.5f, Phone::kHeight * 0.5f);
  Vec2 a = middle - Vec2(60, 0), b = middle + Vec2(60, 0);
  phone.finger(SDL_FINGERDOWN, Phone::kTapFinger, a);
  phone.finger(SDL_FINGERDOWN, Phone::kSecondFinger, b);
  phone.frame();
  for (int f = 0; f < 20; ++f) {
    a.x -= 8, b.x += 8;
    phone.finger(SDL_FINGERMOTION, Phone::kTapFinger, a, Vec2(-8, 0));
    phone.finger(SDL_FINGERMOTION, Phone::kSecondFinger, b, Vec2(8, 0));
    phone.frame();
  }
  phone.finger(SDL_FINGERUP, Phone::kTapFinger, a);
  phone.finger(SDL_FINGERUP, Phone::kSecondFinger, b);
  phone.wait(1);
  EXPECT_GT(map.orthographicSize, zoom + 1) << "spreading the fingers zooms the map out";
  ASSERT_TRUE(phone.tap("BackButton", 1));
  EXPECT_TRUE(phone.waitUntil([&] { return !inventory.mapShown(); }, 1));

  // The phone's back button opens the pause menu and closes it again.
  phone.wait(1);
  phone.press(SDL_SCANCODE_AC_BACK);
  EXPECT_TRUE(phone.waitUntil([&] { return inventory.menuOpen() && !inventory.transitioning(); }, 3)) << "back opens the pause menu";
  phone.wait(1);
  if (phone.shown("HouseAdClose")) phone.press(SDL_SCANCODE_AC_BACK);  // the pause menu's ad goes first
  phone.press(SDL_SCANCODE_AC_BACK);
  EXPECT_TRUE(phone.waitUntil([&] { return !inventory.menuOpen() && !inventory.transitioning(); }, 3)) << "and closes it";
  EXPECT_EQ(world.time().timeScale(), 1);

  // The phone leaves the game with the walking thumb still down, and the thumb's lift never
  // comes (the app was away when it lifted): back in the game, the player does not walk on.
  phone.wait(1);
  const Vec2 stick(Phone::kWidth * 0.2f, Phone::kHeight * 0.3f);
  phone.finger(SDL_FINGERDOWN, Phone::kWalkFinger, stick);
  phone.frame();
  const Vec3 before = phone.player().transform().position();
  phone.finger(SDL_FINGERMOTION, Phone::kWalkFinger, stick + Vec2(0, 200), Vec2(0, 200));
  phone.wait(0.3);
  ASSERT_GT(flat(phone.player().transform().position() - before), 0.2f) << "the thumb walks";
  phone.window(SDL_WINDOWEVENT_FOCUS_LOST);
  phone.wait(2);
  phone.window(SDL_WINDOWEVENT_FOCUS_GAINED);
  phone.wait(0.2);
  const Vec3 back = phone.player().transform().position();
  phone.wait(1);
  EXPECT_LT(flat(phone.player().transform().position() - back), 0.05f) << "no thumb holds the stick any more";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, TouchOnly, testing::Values(10, 30, 60, 240));

// A desktop's Escape goes the same way, from the window system through the input queue.
TEST(WindowKeys, EscapeFromTheWindowSystemStepsBackToTheTitle) {
  Phone phone;
  if (!phone.open()) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_TRUE(phone.passBrightnessScreen());
  EXPECT_TRUE(phone.backFromTheLevelChoice(SDL_SCANCODE_ESCAPE));
  EXPECT_TRUE(phone.shown("PlayButton"));
}

}  // namespace
