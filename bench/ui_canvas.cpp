// Layout, hit testing and drawing of a canvas of 500 elements: 50 panels, each with a
// background, three buttons with icons, a filled bar, a title and a spacer, like a busy menu.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/canvas_group.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace eng;

namespace {
// Each panel adds 10 elements: itself, three buttons with an icon each (6), the bar, the title and
// the spacer, so 50 panels make 500.
struct BusyCanvas {
  UiCanvas canvas;
  UiSystem ui;
  // Deques, because the tree is given the addresses of these objects: emplace_back on a deque
  // leaves references to earlier items valid, where a growing vector would move them.
  std::deque<UiElement> elements;
  std::deque<UiImage> images;
  std::deque<UiButton> buttons;
  std::deque<UiText> labels;
  std::deque<UiCanvasGroup> groups;

  UiElement& add(UiElement& parent, Vec2 at, Vec2 size) {
    UiElement& e = elements.emplace_back();
    e.anchoredPosition = at;
    e.sizeDelta = size;
    parent.addChild(e);
    return e;
  }

  BusyCanvas() {
    ui.setScreen(UiScreen::full({1920, 1080}));
    ui.addCanvas(canvas);
    // A fixed seed, so every run with the same standard library gets the same panel positions and
    // the timings stay comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-900, 900), y(-480, 480);
    for (int p = 0; p < 50; ++p) {
      UiElement& panel = add(canvas.root(), {x(rng), y(rng)}, {300, 200});
      // p % 7 - 3 runs from -3 to 3, so the panels are tilted by seven different angles and one in
      // seven has angle 0.
      panel.rotation = angleAxis(static_cast<float>(p % 7) - 3, {0, 0, 1});
      panel.setGraphic(&images.emplace_back());
      panel.setGroup(&groups.emplace_back());
      for (int b = 0; b < 3; ++b) {
        // The offsets are 60, 0 and -60; with a height of 50 that leaves a gap of 10 between
        // buttons.
        UiElement& button = add(panel, {0, 60.f - 60 * b}, {240, 50});
        button.setGraphic(&images.emplace_back());
        button.setControl(&buttons.emplace_back());
        UiElement& icon = add(button, {-100, 0}, {40, 40});
        icon.setGraphic(&images.emplace_back());
      }
      UiElement& bar = add(panel, {0, -90}, {0, 10});
      bar.setAnchors({0, 0}, {1, 0});
      UiImage& fill = images.emplace_back();
      fill.type = UiImage::Type::Filled;
      fill.fillAmount = 0.6f;
      bar.setGraphic(&fill);
      UiElement& title = add(panel, {0, 90}, {280, 30});
      UiText& label = labels.emplace_back();
      label.text = "Panel";
      label.fontSize = 24;
      title.setGraphic(&label);
      add(panel, {140, 90}, {20, 20});  // a spacer
    }
    // Laid out once here, since BM_HitTest500 asks for no layout of its own and may be the first
    // or only benchmark to run.
    ui.layout();
  }
};

// Built on first use and shared by the benchmarks below. The library may call a benchmark function
// several times while it settles the iteration count, and a static spares rebuilding the canvas
// for each call. What one benchmark changes in it, the next one finds.
BusyCanvas& busy() {
  static BusyCanvas c;
  return c;
}

void BM_Layout500(benchmark::State& state) {
  BusyCanvas& c = busy();
  for (auto _ : state) {
    c.canvas.layout(c.ui.screen());
    benchmark::DoNotOptimize(c.canvas.drawOrder().data());
  }
  // Reports how many elements the draw order holds, so a timing can be read against the real size
  // of the work.
  state.counters["elements"] = static_cast<double>(c.canvas.drawOrder().size());
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMicrosecond);

void BM_HitTest500(benchmark::State& state) {
  BusyCanvas& c = busy();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(0, 1920), y(0, 1080);
  // The points are drawn before the loop, so random number generation is not timed. There are 64,
  // a power of two, so that i & 63 wraps the index: 63 is followed by 0.
  std::vector<Vec2> points(64);
  for (Vec2& p : points) p = {x(rng), y(rng)};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(c.ui.hitTest(points[i++ & 63]));
}
BENCHMARK(BM_HitTest500)->Unit(benchmark::kMicrosecond);

// What one frame costs the interface with two fingers down: layout, hit tests, dispatch.
void BM_FrameWithTwoFingers(benchmark::State& state) {
  BusyCanvas& c = busy();
  InputState input{{1920, 1080}};
  InputEvent a, b;
  a.kind = b.kind = InputEvent::Kind::TouchDown;
  a.finger = 1;
  b.finger = 2;
  a.position = {300, 700};
  b.position = {1500, 300};
  // The two touches go down in this frame only. The loop hands the frame over first and begins an
  // empty one after it, so the first iteration sees the presses and later ones get no new events;
  // no TouchUp is ever sent.
  input.beginFrame({a, b});
  for (auto _ : state) {
    c.ui.handleInput(input, 1 / 60.f);
    input.beginFrame({});
  }
}
BENCHMARK(BM_FrameWithTwoFingers)->Unit(benchmark::kMicrosecond);

void BM_DrawList500(benchmark::State& state) {
  BusyCanvas& c = busy();
  // One list serves all iterations, and the counter after the loop reads what the last draw left
  // in it.
  UiDrawList list;
  for (auto _ : state) {
    c.ui.draw(list);
    benchmark::DoNotOptimize(list.quads.data());
  }
  state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_DrawList500)->Unit(benchmark::kMicrosecond);
// The same menu as scene objects: what the interface service adds each frame to keep its tree
// in line with the scene, on top of the layout, dispatch and drawing above.
struct BusyScene {
  // Must be declared before ui, whose initializer asks the world for the service: members are
  // initialized in the order of declaration.
  World world;
  UiService& ui = world.service<UiService>();
  SceneObject& add(SceneObject& parent, Vec2 at, Vec2 size) {
    SceneObject& o = world.createObject("element", &parent.transform());
    auto& r = o.addComponent<RectTransform>();
    r.anchoredPosition = at;
    r.sizeDelta = size;
    return o;
  }
  BusyScene() {
    SceneObject& hud = world.createObject("HUD");
    hud.addComponent<Canvas>();
    // The same seed, ranges and order of draws as in BusyCanvas, so the panels get the same
    // positions. The trees differ a little: here the panels are not rotated and the bar has a
    // fixed width of 280.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-900, 900), y(-480, 480);
    for (int p = 0; p < 50; ++p) {
      SceneObject& panel = add(hud, {x(rng), y(rng)}, {300, 200});
      panel.addComponent<Image>();
      panel.addComponent<CanvasGroup>();
      for (int b = 0; b < 3; ++b) {
        SceneObject& button = add(panel, {0, 60.f - 60 * b}, {240, 50});
        button.addComponent<Image>();
        button.addComponent<Button>();
        add(button, {-100, 0}, {40, 40}).addComponent<Image>();
      }
      auto& fill = add(panel, {0, -90}, {280, 10}).addComponent<Image>();
      fill.type = UiImage::Type::Filled;
      fill.fillAmount = 0.6f;
      auto& label = add(panel, {0, 90}, {280, 30}).addComponent<Text>();
      label.text = "Panel";
      label.fontSize = 24;
      add(panel, {140, 90}, {20, 20});
    }
    // One whole step before anything is timed, so the work a first step does for new objects stays
    // out of the measured frames.
    world.step(1 / 60.f);
  }
};

void BM_SceneInterfaceFrame(benchmark::State& state) {
  static BusyScene scene;
  // The world is not stepped here, so the time is that of the interface service alone, without the
  // frame work of the scene's components.
  for (auto _ : state) {
    scene.ui.beginFrame();
    scene.ui.render();
    benchmark::DoNotOptimize(scene.ui.drawList().quads.data());
  }
  state.counters["quads"] = static_cast<double>(scene.ui.drawList().quads.size());
}
BENCHMARK(BM_SceneInterfaceFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

