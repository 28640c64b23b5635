#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(Log, NumberForms) {
  EXPECT_EQ(log::num(10), "10");
  EXPECT_EQ(log::num(2.5), "2.5");
  // Formatting this as a double would show the float's rounding error.
  EXPECT_EQ(log::num(0.1f), "0.1");
  EXPECT_EQ(log::num(-3), "-3");
  EXPECT_EQ(log::fixed(2.0 / 3.0, 2), "0.67");
  EXPECT_EQ(log::fixed(5, 2), "5.00");
}

TEST(Log, GlobalSwitchSilencesEverything) {
  LogCapture capture;
  log::info("one");
  log::setEnabled(false);
  log::error("two");
  // The switch outlasts this test.
  log::setEnabled(true);
  log::warning("three");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[1].level, LogLevel::Warning);
  EXPECT_FALSE(capture.contains("two"));
}

// A name read from a file may hold an escape sequence that would retitle or wipe the player's
// terminal: what reaches stderr shows it instead.
TEST(Log, ControlCharactersReachTheTerminalShownNotSent) {
  testing::internal::CaptureStderr();
  log::error("No mesh named \"\x1b]0;owned\x07\x1b[2J\"\n\tsecond line\x7f");
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "error: No mesh named \"\\x1b]0;owned\\x07\\x1b[2J\"\n\tsecond line\\x7f\n");
}
