// REDUCE FLASHING, measured on the screen: each source of flashes is drawn for some seconds, the
// pictures are sampled every frame, and general flashes are counted as the accessibility
// guidelines for web content count them (success criterion 2.3.1): a pair of opposing changes in
// relative luminance of a tenth of the maximum or more, the darker state below 0.8, over any
// tenth of the screen. With the setting on, no second of any source holds more than three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "effects/FlickeringLight.h"
#include "effects/LinternaParpadeo.h"
#include "effects/MaterialShortCircuit.h"
#include "effects/MorvaneStaticEffect.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "game/ManagerGame.h"
#include "game/PlayerOptions.h"
#include "render/gl_fixture.h"
#include "ui/settings_file.h"

using namespace eng;

namespace {

constexpr int kWidth = 96, kHeight = 54, kFps = 30;
constexpr double kSeconds = 6;

double linear(uint8_t c) {
  const double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// The relative luminance of each tenth of the screen (five columns by two rows) in one picture.
std::vector<double> tenths(const std::vector<uint8_t>& rgba) {
  std::vector<double> out(10, 0.0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      out[(y * 2 / kHeight) * 5 + x * 5 / kWidth] += 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]);
    }
  for (double& l : out) l /= (kWidth / 5) * (kHeight / 2);
  return out;
}

// The most general flashes that any one second of `series` (one luminance a frame) holds.
int mostFlashesInASecond(const std::vector<double>& series) {
  std::vector<int> changes;  // the frames at which a change completes
  int direction = 0;
  double low = series.front(), high = series.front();
  for (int i = 1; i < static_cast<int>(series.size()); ++i) {
    const double v = series[i];
    low = std::min(low, v);
    high = std::max(high, v);
    if (direction != 1 && v - low >= 0.1 && low < 0.8) {
      changes.push_back(i);
      direction = 1;
      low = high = v;
    } else if (direction != -1 && high - v >= 0.1 && v < 0.8) {
      changes.push_back(i);
      direction = -1;
      low = high = v;
    }
  }
  int most = 0;
  for (size_t a = 0; a < changes.size(); ++a) {
    size_t b = a;
    while (b < changes.size() && changes[b] - changes[a] < kFps) ++b;
    most = std::max(most, static_cast<int>(b - a) / 2);
  }
  return most;
}

struct Source {
  const char* name;
  std::function<void(World&)> make;
  std::function<void(World&, double)> everyFrame;  // what the player does meanwhile
};

void room(World& w) {
  SceneObject& eye = w.createObject("Eye");
  eye.setTag("MainCamera");
  eye.transform().setPosition({0, 1.6f, 0});
  eye.addComponent<Camera>().fieldOfView = 70;
  SceneObject& wall = w.createObject("Wall");
  wall.transform().setPosition({0, 1.6f, 3});
  wall.transform().setLocalScale({8, 6, 0.2f});
  auto& r = wall.addComponent<MeshRenderer>();
  r.mesh = RenderAssets::global().mesh("Cube");
  r.materials = {RenderAssets::plain(Color(0.85f, 0.85f, 0.8f))};
}

Light& lamp(World& w, const char* name, Vec3 at, float intensity) {
  Light& l = w.createObject(name).addComponent<Light>();
  l.object().transform().setPosition(at);
  l.intensity = intensity;
  l.range = 8;
  return l;
}

const Source kSources[] = {
    {"a failing lamp", [](World& w) {
       room(w);
       auto& f = lamp(w, "Lamp", {0, 1.6f, 1.5f}, 3).object().addComponent<FlickeringLight>();
       f.offChance = 1;
       f.minOffTime = f.maxOffTime = 0.1f;
       f.useNoise = false;
     }, nullptr},
    {"a short circuit", [](World& w) {
       room(w);
       lamp(w, "Fill", {0, 1.6f, 1}, 1.5f);
       auto& s = w.find("Wall")->addComponent<MaterialShortCircuit>();
       s.flashColor = Color(1, 1, 1, 1);
       s.darkColor = Color(0.05f, 0.05f, 0.05f, 1);
       s.useEmission = true;
       s.emissionColor = Color(1, 1, 1, 1);
       s.emissionIntensity = 3;
       s.maxTimeBetweenFlashes = 0.15f;
     }, nullptr},
    {"the flashlight", [](World& w) {
       room(w);
       Light& torch = lamp(w, "Torch", {0, 1.6f, 0}, 4);
       torch.lightType = 1;
       torch.spotAngle = 80;
       auto& p = torch.object().addComponent<LinternaParpadeo>();
       p.tiempoMinimoEntreParpadeos = p.tiempoMaximoEntreParpadeos = 0.3f;
       p.probabilidadParpadeo = 1;
       p.parpadeosMinimosPorSecuencia = p.parpadeosMaximosPorSecuencia = 5;
     }, nullptr},
    {"the static on sighting", [](World& w) {
       room(w);
       lamp(w, "Fill", {0, 1.6f, 1}, 2.5f);
       SceneObject& enemy = w.createObject("DrMorvane");
       enemy.transform().setPosition({0, 1.6f, 2});
       auto& body = enemy.addComponent<MeshRenderer>();
       body.mesh = RenderAssets::global().mesh("Cube");
       body.materials = {RenderAssets::plain(Color(0.6f, 0.6f, 0.6f))};
       auto& s = w.createObject("Static").addComponent<MorvaneStaticEffect>();
       s.object().transform().setPosition({0, 1.6f, 0});
       s.enemyRenderer = &body;
       s.flashFrequency = 1;
       s.fadeInDuration = 0.1f;
     }, nullptr},
    {"the damage overlay", [](World& w) {
       room(w);
       lamp(w, "Fill", {0, 1.6f, 1}, 2);
       SceneObject& hud = w.createObject("HUD");
       hud.addComponent<Canvas>();
       SceneObject& red = w.createObject("DamageEffect", &hud.transform());
       auto& rect = red.addComponent<RectTransform>();
       rect.anchorMin = {0, 0};
       rect.anchorMax = {1, 1};
       red.addComponent<Image>().color = Color(1, 0, 0, 0);
       w.createObject("Manager").addComponent<ManagerGame>().vida = 1000000;
     },
     // Bitten again and again, as the spider bites.
     [](World& w, double t) {
       if (std::fmod(t, 0.7) < 1.0 / kFps) w.find("Manager")->getComponent<ManagerGame>()->Damage(1);
     }},
};

class Flashing : public GlTest {
 protected:
  static void SetUpTestSuite() { openWindow(kWidth, kHeight); }

  // The most flashes in one second over any tenth of the screen, for one source.
  int flashesOf(const Source& source, bool reduced) {
    test::SettingsFile file(reduced ? R"({"ReduceFlashing": 1})" : "{}");
    Random::global().seed(11);
    World world;
    world.service<Input>().setScreenSize({kWidth, kHeight});
    world.service<UiService>();
    auto& render = world.service<RenderService>();
    source.make(world);
    render.setRenderer(makeGlRenderer());
    std::vector<std::vector<double>> series(10);
    for (int frame = 0; frame < kSeconds * kFps; ++frame) {
      if (source.everyFrame) source.everyFrame(world, frame / static_cast<double>(kFps));
      world.step(1.0 / kFps);
      std::vector<uint8_t> rgba;
      int w = 0, h = 0;
      EXPECT_TRUE(render.renderer().readScreen(rgba, w, h));
      if (w != kWidth || h != kHeight) return -1;
      const std::vector<double> l = tenths(rgba);
      for (int i = 0; i < 10; ++i) series[i].push_back(l[i]);
    }
    int most = 0;
    for (const auto& s : series) most = std::max(most, mostFlashesInASecond(s));
    return most;
  }
};

TEST(FlashCount, ALampDarkEveryFourFramesFlashesFourTimesASecondAndAFadeOrABrightFlickerNever) {
  std::vector<double> blinking, fading;
  for (int i = 0; i < 2 * kFps; ++i) {
    blinking.push_back((i / 4) % 2 ? 0.05 : 0.5);  // dark for 4 frames of 30, lit for 4: 3.75 a second
    fading.push_back(0.5 * i / (2.0 * kFps));
  }
  EXPECT_EQ(mostFlashesInASecond(blinking), 4) << "a second can hold eight of its changes: four pairs";
  EXPECT_EQ(mostFlashesInASecond(fading), 0);
  std::vector<double> bright(blinking);
  for (double& v : bright) v += 0.45;  // from 0.5 to 0.95 and back: the darker 0.5 is below 0.8
  EXPECT_EQ(mostFlashesInASecond(bright), 4);
  for (double& v : bright) v = 0.82 + (v - 0.5) * 0.2;  // both states above 0.8
  EXPECT_EQ(mostFlashesInASecond(bright), 0);
}

TEST_F(Flashing, WithTheSettingOnNoSourceFlashesMoreThanThreeTimesASecond) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.name);
    const int off = flashesOf(source, false), on = flashesOf(source, true);
    RecordProperty(std::string(source.name) + " off", off);
    RecordProperty(std::string(source.name) + " on", on);
    std::printf("%-24s flashes in the worst second: %d off, %d on\n", source.name, off, on);
    EXPECT_LE(on, 3);
    EXPECT_LE(on, off);
  }
}

}  // namespace
