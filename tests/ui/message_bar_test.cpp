/*
 * Runs UIBarraNegraAnimacion in whole frames and checks the course of a message. The bar fades in
 * over 1 s, the text follows after 0.3 s and takes 0.5 s, both stay for 3 s, and the last 1.5 s
 * fade them out, 6.3 s in total. MostrarBarraConMensaje starts this course, or starts it over if
 * one is running, and showing() turns false at its end. The helper run() steps the world and hands
 * the elapsed real time to a check after each frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"
#include "ui/hud/UIBarraNegraAnimacion.h"

using namespace eng;

namespace {

// A bar designed black at 80 % over a pale yellow label at 70 %.
struct MessageBar : ::testing::Test {
  World world;
  Image& bar = world.createObject("Bar").addComponent<Image>();
  Text& label = world.createObject("Label").addComponent<Text>();
  UIBarraNegraAnimacion& messages = world.createObject("Messages").addComponent<UIBarraNegraAnimacion>();

  MessageBar() {
    // The designed colours go in before the first step, because after it both alphas are already 0
    // and the 0.8 the bar later fades to could not be read from it.
    bar.color = Color(0, 0, 0, 0.8f);
    label.color = Color(1, 1, 0.5f, 0.7f);
    messages.barraNegra = &bar;
    messages.textoMensaje = &label;
    world.step(1 / 60.f);
  }
  // Runs frames for `seconds` of real time, calling `each` with the time since the start.
  void run(double seconds, const std::function<void(double)>& each = {}) {
    const double start = world.time().realTime();
    // The 1e-9 keeps rounding in the summed frame times from adding one more frame when they
    // should come to exactly `seconds`.
    while (world.time().realTime() - start < seconds - 1e-9) {
      world.step(1 / 60.f);
      if (each) each(world.time().realTime() - start);
    }
  }
};

constexpr double kFrame = 1 / 60.0;

// Each fade ends a frame after its last step and the sequence goes on the frame after that, so a
// message lasts a few frames longer than its nominal time, never less.
void expectLasts(double doneAt, double nominal) {
  // A frame early is allowed because a message takes its first step inside the call, before run()
  // begins to count. A doneAt still at -1, from a message that did not end, fails here.
  EXPECT_GE(doneAt, nominal - kFrame);
  EXPECT_LE(doneAt, nominal + 8 * kFrame);
}

}  // namespace

TEST_F(MessageBar, BeforeTheFirstFrameBothAreHiddenAndTheLabelHoldsTheDefaultMessage) {
  EXPECT_FLOAT_EQ(bar.color.a, 0);
  EXPECT_FLOAT_EQ(label.color.a, 0);
  EXPECT_EQ(label.text, "Tu mensaje aquí");
}

TEST_F(MessageBar, AMessagePlaysInRealTimeWhileTheGameIsStopped) {
  world.time().setTimeScale(0);
  messages.MostrarBarraConMensaje("Key used. Door unlocked.");
  EXPECT_EQ(label.text, "Key used. Door unlocked.");
  EXPECT_GT(bar.color.a, 0) << "the first step lands in the frame the message arrives";
  double barInAt = -1, textShownFrom = -1, textShownUntil = -1, doneAt = -1;
  run(7, [&](double t) {
    EXPECT_EQ(bar.color.r + bar.color.g + bar.color.b, 0) << "only alpha moves";
    EXPECT_EQ(label.color.r, 1);
    EXPECT_EQ(label.color.b, 0.5f);
    if (barInAt < 0 && bar.color.a >= 0.8f) barInAt = t;
    // The text waits for the bar's 1 s and the 0.3 s pause; one frame is taken off for the step
    // made before t began.
    if (t < 1.3 - kFrame) {
      EXPECT_EQ(label.color.a, 0) << "at " << t;
    }
    if (label.color.a == 1) {
      if (textShownFrom < 0) textShownFrom = t;
      textShownUntil = t;
    }
    if (doneAt < 0 && !messages.showing()) doneAt = t;
  });
  EXPECT_NEAR(barInAt, 1.0, 2 * kFrame);
  EXPECT_NEAR(textShownFrom, 1.8, 3 * kFrame) << "the text fades to full opacity, not to its designed 70 %";
  EXPECT_NEAR(textShownUntil, 4.8, 4 * kFrame);
  expectLasts(doneAt, 6.3);
  EXPECT_EQ(bar.color.a, 0);
  EXPECT_EQ(label.color.a, 0);
}

TEST_F(MessageBar, OnlyTheLatestOfTwoMessagesInOneFrameIsShown) {
  messages.MostrarBarraConMensaje("locked door");
  messages.MostrarBarraConMensaje("You have obtained the office key");
  EXPECT_EQ(label.text, "You have obtained the office key");
  // One step of a 1 s fade to 0.8 is 0.8 / 60, about 0.013.
  EXPECT_NEAR(bar.color.a, 0.8f * kFrame, 1e-4) << "one sequence, one first step";
  double doneAt = -1;
  run(7, [&](double t) {
    EXPECT_EQ(label.text, "You have obtained the office key");
    if (doneAt < 0 && !messages.showing()) doneAt = t;
  });
  expectLasts(doneAt, 6.3);
}

TEST_F(MessageBar, ANewMessageCutsInAndStartsOver) {
  messages.MostrarBarraConMensaje("first");
  // 2.5 s falls in the hold between 1.8 and 4.8 s, so the second message interrupts a text that is
  // fully shown.
  run(2.5);
  EXPECT_GT(label.color.a, 0.9f);
  messages.MostrarBarraConMensaje("second");
  EXPECT_NEAR(bar.color.a, 0.8f * kFrame, 1e-4);
  EXPECT_EQ(label.color.a, 0);
  EXPECT_EQ(label.color.g, 1) << "the label keeps its colour";
  double doneAt = -1;
  run(7, [&](double t) {
    if (doneAt < 0 && !messages.showing()) doneAt = t;
  });
  expectLasts(doneAt, 6.3);
}

TEST_F(MessageBar, WithoutALabelTheBarStillRunsItsCourse) {
  messages.textoMensaje = {};
  messages.tiempoAparecer = 0;
  messages.MostrarBarraConMensaje("lost");
  EXPECT_EQ(bar.color.a, 0.8f) << "a fade of no length ends at once";
  EXPECT_EQ(label.text, "Tu mensaje aquí") << "the text is not stored without a label";
  double doneAt = -1;
  run(6, [&](double t) {
    if (doneAt < 0 && !messages.showing()) doneAt = t;
  });
  // With no fade-in and no label, the pause of 0.3 s, the hold of 3 s and the bar's fade-out of 1
  // s remain: 4.3 s, with no time spent on text fades.
  expectLasts(doneAt, 0.3 + 3 + 1);
}
