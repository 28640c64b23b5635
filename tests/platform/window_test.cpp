/*
 * Opens a hidden window and checks its size, then that polling and swapping run without a visible
 * screen.
 */
#include <gtest/gtest.h>

#include "engine/platform/window.h"

using namespace eng;

namespace {

TEST(Window, HeadlessStillGivesAContextOfTheAskedSize) {
  WindowOptions o;
  o.headless = true;
  o.width = 200;
  o.height = 100;
  auto w = Window::open(o);
  // Machines without GL skip the test instead of failing it.
  if (!w) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_TRUE(w->headless());
  EXPECT_EQ(w->width(), 200);
  EXPECT_EQ(w->height(), 100);
  EXPECT_FALSE(w->fullscreen()) << "a hidden window never goes fullscreen";
  InputEvents events;
  w->pollEvents(events);
  w->swap();
}

}  // namespace
