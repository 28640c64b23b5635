#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdlib>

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

// A driver that gives no desktop OpenGL 3.3 (Mesa told to offer 3.1 at most, as some do) still
// gets a window: on OpenGL ES 3, which draws.
TEST(Window, FallsBackToOpenGlEsWhenDesktopOpenGlIsTooOld) {
  setenv("MESA_GL_VERSION_OVERRIDE", "3.1", 1);
  WindowOptions o;
  o.headless = true;
  o.width = 64;
  o.height = 64;
  auto w = Window::open(o);
  unsetenv("MESA_GL_VERSION_OVERRIDE");
  if (!w) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_FALSE(epoxy_is_desktop_gl()) << glGetString(GL_VERSION);
  glClearColor(0.1f, 0.8f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_NEAR(pixel[1], 204, 2);
}

}  // namespace
