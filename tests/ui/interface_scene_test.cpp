// The interface as scenes hold it: components on scene objects, driven through a small world.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/canvas_group.h"
#include "engine/ui/components/floating_joystick.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/slider.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"

using namespace eng;
using When = ScriptedInput::When;

namespace {
// Counts what reaches it from the interface. Only a loss of focus raises focusLost; a return adds
// 0.
struct Tally : Component {
  int total = 0, taps = 0, focusLost = 0;
  void Add(int n) { total += n; }
  void onTapped() override { ++taps; }
  void onAppFocus(bool focused) override { focusLost += focused ? 0 : 1; }
};
// The name given to op() is the one the scene text uses as "operation" in onClick and
// onValueChanged, so the two must stay the same.
ENG_COMPONENT(Tally) { t.op("Add", &Tally::Add); }
ENG_REGISTER_HERE(Tally);

// A menu on a 1920 x 1080 screen: a dimmed panel, a button in the middle, a label above it and
// a 0..100 slider below it.
const char* kMenu = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Tally"}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#000000FF"}, {"type": "CanvasGroup", "alpha": 0.5}],
     "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 100]}, {"type": "Image"},
        {"type": "Button", "colors": {"pressed": "#808080"},
         "onClick": [{"object": "Manager", "component": "Tally", "operation": "Add", "argument": 2}]}]},
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [600, 80]},
        {"type": "Text", "text": "<b>Hola</b> <color=#FF0000>mundo</color>", "fontSize": 40},
        {"type": "Tally"}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 40]},
        {"type": "Image"},
        {"type": "Slider", "maxValue": 100, "wholeNumbers": true, "value": 50, "fillRect": "Fill",
         "onValueChanged": [{"object": "Manager", "component": "Tally", "operation": "Add", "argument": 1}]}],
       "children": [
        {"name": "Fill", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "imageType": 1, "fillAmount": 0.5}]}]}]}]}
]})";

// Builds kMenu in a new world and runs one frame, so a test starts with the elements placed and a
// draw list ready. The world must be declared before input and ui, since both are references to
// services taken from it.
struct Menu : ::testing::Test {
  World world;
  Input& input = world.service<Input>();
  UiService& ui = world.service<UiService>();
  Menu() {
    std::string error;
    auto doc = parseSceneText(kMenu, "menu.json", error);
    EXPECT_TRUE(doc) << error;
    SceneBuildReport report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    world.step(1 / 60.f);
  }
  // The Manager's counter, the target of the button's and the slider's bindings. The title carries
  // a Tally of its own, reached through on<Tally>("Title").
  Tally& tally() { return *world.find("Manager")->getComponent<Tally>(); }
  // Finds hidden objects too, so a component can still be reached once its panel is off. The
  // object must exist and carry a T, because both results are dereferenced straight away.
  template <class T>
  T& on(const char* name) { return *world.findIncludingInactive(name)->getComponent<T>(); }
  // Scripted input is timed by frame number. The current frame has already run, so the earliest
  // one that can still take an event is the next.
  int nextFrame() { return static_cast<int>(world.frame()) + 1; }
};
}  // namespace

TEST_F(Menu, TheSceneIsDrawnInOrderWithItsGroupFade) {
  const UiDrawList& list = ui.drawList();
  EXPECT_EQ(list.screenWidth, 1920);
  // panel, button, 9 letters, slider, fill
  ASSERT_EQ(list.quads.size(), 13u);
  // Quad 0 is the panel and quad 1 the button, so the letters start at 2. The space makes no quad,
  // which puts the "m" right after the four letters of "Hola", at 2 + 4 = 6. The panel's group
  // halves every alpha checked here.
  EXPECT_EQ(list.quads[0].color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(list.quads[2].color, Color(1, 1, 1, 0.5f));  // "H"
  EXPECT_EQ(list.quads[6].color, Color(1, 0, 0, 0.5f));  // "m" of "mundo"
  // The slider stretches its fill to half the track, and the fill image shows half of that.
  EXPECT_NEAR(list.quads[12].corners[1].x - list.quads[12].corners[0].x, 100, 1e-3);
  EXPECT_EQ(on<Slider>("Volume").value(), 50);
  // The tags are not counted but the space is: 4 + 1 + 5 = 10, one more than the letters drawn.
  EXPECT_EQ(on<Text>("Title").characterCount(), 10);

  // Everything drawn hangs below the panel, so hiding it empties the list. The step gives the
  // interface a frame in which to build the new list.
  world.find("Panel")->setActive(false);
  world.step(1 / 60.f);
  EXPECT_TRUE(ui.drawList().quads.empty());
}

TEST_F(Menu, ATapRunsTheButtonsBindingsAndListeners) {
  int heard = 0;
  on<Button>("Play").onClick.push_back([&] { ++heard; });
  // The button is centred on the screen, so its middle is at (960, 540).
  input.script().tap(When::frame(nextFrame()), {960, 540});
  world.advance(0.1);
  // One tap runs the binding once with its argument 2, and the listener added in code is called
  // beside it.
  EXPECT_EQ(tally().total, 2);
  EXPECT_EQ(heard, 1);
  // Hidden with its panel, the button takes no taps.
  world.find("Panel")->setActive(false);
  input.script().tap(When::frame(nextFrame()), {960, 540});
  world.advance(0.1);
  EXPECT_EQ(tally().total, 2);
}

// The 400 wide track is centred 200 below the middle of the screen, so it lies on y 340 from x 760
// to 1160. A press at 860 is 100 / 400 = 0.25 of the way, which is the value 25.
TEST_F(Menu, DraggingTheSliderSetsWholeValuesAndCallsItsBindings) {
  std::vector<float> values;
  on<Slider>("Volume").onValueChanged.push_back([&](float v) { values.push_back(v); });
  // From a quarter of the way (x 860 on 760..1160) to the far end, over 0.2 s.
  input.script().drag(When::frame(nextFrame()), {860, 340}, {1200, 340}, 0.2f);
  world.advance(0.5);
  Slider& s = on<Slider>("Volume");
  // The finger stops at 1200, 40 pixels past the end of the track, and the value is held at
  // maxValue.
  EXPECT_EQ(s.value(), 100);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.front(), 25);
  for (float v : values) EXPECT_EQ(v, std::round(v));
  // The binding adds its own argument 1 at each change, not the slider's value, so the total
  // counts the changes and must match what the listener heard.
  EXPECT_EQ(tally().total, static_cast<int>(values.size()));
  // At the full value the fill rectangle spans the whole 400 of the track.
  EXPECT_NEAR(world.find("Fill")->getComponent<RectTransform>()->width(), 400, 1e-3);
}

// The title has no Button, only a Text and a Tally, yet its object hears the tap through onTapped.
// The title's centre is 540 + 200 = 740 high; the second tap lands on the bare panel and must not
// be counted by the title.
TEST_F(Menu, ATapOnAPlainElementReachesItsObject) {
  input.script().tap(When::frame(nextFrame()), {960, 740});  // on the title
  input.script().tap(When::frame(nextFrame() + 3), {100, 100});  // on the panel only
  world.advance(0.2);
  EXPECT_EQ(on<Tally>("Title").taps, 1);
  // Both taps have ended by now, so no press may be left on record.
  EXPECT_FALSE(ui.pressedOnUi(0));
}

// The finger goes down on the button, the button is destroyed, and a frame runs before the finger
// lifts at the same place. The release must not run the binding of an object that is gone, so the
// total stays 0.
TEST_F(Menu, AButtonDestroyedWhileHeldIsForgotten) {
  input.script().touchDown(When::frame(nextFrame()), {960, 540});
  world.step(1 / 60.f);
  // Makes sure the press was taken by the interface; otherwise the rest of the test would prove
  // nothing.
  EXPECT_TRUE(ui.pressedOnUi(0));
  world.destroy(*world.find("Play"));
  world.step(1 / 60.f);
  input.script().touchUp(When::frame(nextFrame()), {960, 540});
  world.advance(0.1);
  EXPECT_EQ(tally().total, 0);
}

TEST_F(Menu, WindowFocusReachesTheComponents) {
  InputEvent lost;
  lost.kind = InputEvent::Kind::FocusLost;
  // The event is queued directly, without the script, and is handed to the components during the
  // next step.
  input.queue(lost);
  world.step(1 / 60.f);
  EXPECT_EQ(tally().focusLost, 1);
}

// The world is never stepped here, so widths and corners have to be worked out on demand from the
// current parents.
TEST(InterfaceObjects, RectanglesMadeInCodeMeasureBeforeAnyFrame) {
  World world;
  SceneObject& hud = world.createObject("HUD");
  hud.addComponent<Canvas>();
  SceneObject& bar = world.createObject("Bar", &hud.transform());
  auto& rect = rectTransformOf(bar);
  // A second call must return the rectangle the object already has, not add another.
  EXPECT_EQ(&rectTransformOf(bar), &rect);
  rect.stretchToParent();
  rect.sizeDelta = {-40, 0};
  // Stretched over the 1920 wide canvas with a sizeDelta of -40, the bar measures 1920 - 40 =
  // 1880. Below the 300 wide box, the same -40 gives 260.
  EXPECT_FLOAT_EQ(rect.width(), 1880);
  // Moved under another rectangle, it measures against that one.
  SceneObject& box = world.createObject("Box", &hud.transform());
  box.addComponent<RectTransform>().sizeDelta = {300, 50};
  bar.transform().setParent(&box.transform(), false);
  EXPECT_FLOAT_EQ(rect.width(), 260);
  bar.transform().setLocalScale({2, 2, 1});
  // The scale of 2 shows in the corners on the screen: 260 * 2 = 520.
  EXPECT_NEAR(rect.screenCorners()[1].x - rect.screenCorners()[0].x, 520, 1e-3);
}

TEST(InterfaceObjects, TheJoystickShowsItsBackgroundOnlyWhileHeld) {
  World world;
  Input& input = world.service<Input>();
  SceneObject& hud = world.createObject("HUD");
  hud.addComponent<Canvas>();
  SceneObject& area = world.createObject("Joystick", &hud.transform());
  auto& areaRect = area.addComponent<RectTransform>();
  // The joystick's area is the left half of the screen, x 0..960, so the touch at (400, 300) falls
  // inside it.
  areaRect.setAnchors({0, 0}, {0.5f, 1});
  areaRect.setOffsets({0, 0}, {0, 0});
  auto& stick = area.addComponent<FloatingJoystick>();
  SceneObject& bg = world.createObject("Background", &area.transform());
  bg.addComponent<RectTransform>().sizeDelta = {200, 200};
  bg.addComponent<Image>();
  SceneObject& knob = world.createObject("Handle", &bg.transform());
  knob.addComponent<RectTransform>().sizeDelta = {60, 60};
  knob.addComponent<Image>();
  // Both parts are set before the first step, and after that step the background is already
  // hidden, with the handle below it.
  stick.backgroundRect = bg.getComponent<RectTransform>();
  stick.handleRect = knob.getComponent<RectTransform>();

  world.step(1 / 60.f);
  EXPECT_FALSE(bg.activeSelf());
  EXPECT_TRUE(world.service<UiService>().drawList().quads.empty());

  const int next = static_cast<int>(world.frame()) + 1;
  input.script().touchDown(When::frame(next), {400, 300});
  input.script().touchMove(When::frame(next + 1), {400, 350});
  input.script().touchUp(When::frame(next + 3), {400, 350});
  // Two frames take in the press and the move. The next two reach the release, which is set for
  // next + 3.
  world.advance(2 / 60.0);
  EXPECT_TRUE(bg.activeSelf());
  // The finger moved 50 up, and half of the 200 wide background is 100, so the stick reads 50 /
  // 100 = 0.5.
  EXPECT_NEAR(stick.vertical(), 0.5f, 1e-4);
  // Only the background and the handle are drawn; the area itself has no image.
  EXPECT_EQ(world.service<UiService>().drawList().quads.size(), 2u);
  world.advance(2 / 60.0);
  EXPECT_FALSE(bg.activeSelf());
  EXPECT_EQ(stick.direction(), Vec2(0, 0));
}
