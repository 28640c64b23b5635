#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "engine/platform/window.h"

using namespace eng;

namespace {

TEST(Window, HeadlessStillGivesAContextOfTheAskedSize) {
  WindowOptions o;
  o.headless = true;
  o.width = 200;
  o.height = 100;
  auto w = Window::open(o);
  if (!w) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_TRUE(w->headless());
  EXPECT_EQ(w->width(), 200);
  EXPECT_EQ(w->height(), 100);
  EXPECT_FALSE(w->fullscreen()) << "a hidden window never goes fullscreen";
  // What the player would see: the context draws into that many pixels, and a frame reads back.
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 200);
  EXPECT_EQ(viewport[3], 100);
  glClearColor(0.8f, 0.1f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char corner[4] = {}, middle[4] = {};
  glReadPixels(199, 99, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  glReadPixels(100, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
  for (const unsigned char* p : {corner, middle}) {
    EXPECT_NEAR(p[0], 204, 2);
    EXPECT_NEAR(p[1], 26, 2);
    EXPECT_NEAR(p[2], 26, 2);
  }
  InputEvents events;
  w->pollEvents(events);
  w->swap();
}

}  // namespace
