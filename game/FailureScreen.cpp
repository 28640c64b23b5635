/*
 * Builds a full-screen message with one button out of plain interface objects, created in code.
 * show() looks for a screen by object name and builds one just when there is none, then sets the
 * message and the way back. Back() takes the screen down and either runs that way back or loads
 * the title scene.
 */
#include "game/FailureScreen.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scenes.h"
#include "engine/ui/components/button.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(FailureScreen) { t.op("Back", &FailureScreen::Back); }

namespace {
// Both show() and find() go by this name, which is how a second failure reuses the screen already
// up.
constexpr const char* kObjectName = "FailureScreen";

// Anchors are shares of the parent: {0, 0} to {1, 1} with no size fills it, while equal anchors of
// 0.5 give a box of the stated size about the centre.
RectTransform& place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 at, Vec2 size) {
  RectTransform& rect = rectTransformOf(o);
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return rect;
}
}  // namespace

FailureScreen* FailureScreen::find(World& world) {
  SceneObject* o = world.find(kObjectName);
  return o ? o->getComponent<FailureScreen>() : nullptr;
}

FailureScreen& FailureScreen::show(World& world, const std::string& message, std::function<void()> back) {
  FailureScreen* screen = find(world);
  if (!screen) {
    screen = &world.createObject(kObjectName).addComponent<FailureScreen>();
    screen->build();
  }
  // Set after build(), which creates the text that text_ points to.
  screen->message_ = message;
  screen->text_->text = log::printable(message);
  // Replaced on each call, even by an empty function, so the latest caller decides where BACK
  // leads.
  screen->back_ = std::move(back);
  return *screen;
}

void FailureScreen::build() {
  // Over the menus, the house ads and the loading screen.
  auto& canvas = object().addComponent<Canvas>();
  canvas.sortOrder = 900;
  SceneObject& panel = world().createObject("Panel", &transform());
  place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  panel.addComponent<Image>().color = Color(0.03f, 0.03f, 0.04f, 1);  // opaque: nothing shows through

  SceneObject& label = world().createObject("Message", &panel.transform());
  place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {1500, 420});
  auto& text = label.addComponent<Text>();
  text.fontSize = 34;
  text.color = Color(0.91f, 0.86f, 0.78f, 1);
  text.horizontalAlignment = UiHAlign::Center;
  text.verticalAlignment = UiVAlign::Middle;
  text.raycastTarget = false;
  text_ = &text;

  SceneObject& button = world().createObject("BackButton", &panel.transform());
  place(button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -260}, {360, 100});
  button.addComponent<Image>().color = Color(0.16f, 0.08f, 0.08f, 1);
  button.addComponent<Button>().onClick.push_back([this] { Back(); });
  SceneObject& caption = world().createObject("Label", &button.transform());
  place(caption, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& word = caption.addComponent<Text>();
  word.setKey("common.back");
  word.fontSize = 34;
  word.color = text.color;
  word.horizontalAlignment = UiHAlign::Center;
  word.verticalAlignment = UiVAlign::Middle;
  // The caption covers the whole button, so it must not be a pointer target or it would take the
  // press.
  word.raycastTarget = false;
}

void FailureScreen::Back() {
  // Moved to a local, as the member belongs to the object destroyed below; the world is fetched
  // beforehand for the same reason.
  std::function<void()> back = std::move(back_);
  World& w = world();
  // Gone first: the way back may put another screen up.
  w.destroy(object());
  if (back) {
    back();
    return;
  }
  // The failure may have come while time was stopped or slowed, and the title scene should not
  // start that way.
  w.time().setTimeScale(1);
  w.service<Scenes>().load(kTitleScene);
}
