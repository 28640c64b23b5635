#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace eng::test {

// One canvas on a screen, the frame's input, and elements that live as long as the test.
struct UiFixture : ::testing::Test {
  UiCanvas canvas;
  UiSystem ui;
  InputState input;
  std::deque<UiElement> elements;

  UiFixture() { setScreen({1920, 1080}); ui.addCanvas(canvas); }

  void setScreen(Vec2 size) {
    ui.setScreen(UiScreen::full(size));
    input.setScreenSize(size);
  }

  // An element of the given size whose pivot sits `at` from its parent's centre.
  UiElement& add(UiElement& parent, Vec2 at, Vec2 size, std::string name = {}) {
    UiElement& e = elements.emplace_back(std::move(name));
    e.anchoredPosition = at;
    e.sizeDelta = size;
    parent.addChild(e);
    return e;
  }
  UiElement& add(Vec2 at, Vec2 size, std::string name = {}) {
    return add(canvas.root(), at, size, std::move(name));
  }

  // Input events take window pixels (y down); the tests speak screen pixels (y up).
  InputEvent touch(InputEvent::Kind kind, int finger, Vec2 screenPoint) const {
    InputEvent e;
    e.kind = kind;
    e.finger = finger;
    e.position = {screenPoint.x, input.screenSize().y - screenPoint.y};
    return e;
  }
  InputEvent down(int finger, Vec2 p) const { return touch(InputEvent::Kind::TouchDown, finger, p); }
  InputEvent move(int finger, Vec2 p) const { return touch(InputEvent::Kind::TouchMove, finger, p); }
  InputEvent up(int finger, Vec2 p) const { return touch(InputEvent::Kind::TouchUp, finger, p); }

  void frame(const InputEvents& events = {}) {
    input.beginFrame(events);
    ui.handleInput(input, 1 / 60.f);
  }
  void tap(Vec2 p, int finger = 0) {
    frame({down(finger, p)});
    frame({up(finger, p)});
    frame();
  }
  UiDrawList draw() {
    UiDrawList list;
    ui.draw(list);
    return list;
  }
};

inline void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace eng::test
