#include <gtest/gtest.h>

#include "effects/TemporizadorOscurecimiento.h"
#include "engine/core/world.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"

using namespace eng;

namespace {

// A closing scene's black panel and final text under the timer.
struct Closing {
  World world;
  Image& panel = world.createObject("PanelOscuro").addComponent<Image>();
  Text& text = world.createObject("TextoFinal").addComponent<Text>();
  TemporizadorOscurecimiento& timer = world.createObject("Temporizador").addComponent<TemporizadorOscurecimiento>();

  Closing() {
    panel.color = Color(1, 0, 0, 0.3f);
    timer.panelOscuro = &panel;
    timer.textoFinal = &text;
  }
  bool textShown() const { return text.object().activeSelf(); }
  float textScale() const { return text.transform().localScale().x; }
  // Runs until the text shows; the game time it took.
  double untilTextShown(int fps, double limit = 40) {
    while (!textShown() && world.time().time() < limit) world.step(1.0 / fps);
    return world.time().time();
  }
};

struct Darkening : ::testing::Test, Closing {};

}  // namespace

TEST_F(Darkening, OpensFromBlackThenDarkensAndShowsTheTextAtFourteenSecondsAtAnyFrameRate) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    Closing c;
    c.world.step(1.0 / fps);
    EXPECT_FALSE(c.textShown());
    EXPECT_GE(c.panel.color.a, 0.85f) << "the scene opens from black";
    c.world.advance(2.0 + 1.0 / fps, fps);
    EXPECT_EQ(c.panel.color, Color(0, 0, 0, 0)) << "open after two seconds";
    c.world.advance(9.5, fps);
    EXPECT_EQ(c.panel.color.a, 0) << "clear while it waits";
    // Each of the three phases may end up to a frame or two late.
    EXPECT_NEAR(c.untilTextShown(fps), 14, 5.0 / fps);
    EXPECT_EQ(c.panel.color, Color(0, 0, 0, 1));
    EXPECT_LT(c.textScale(), 0.5f) << "the zoom starts small";
    c.world.advance(1 + 2.0 / fps, fps);
    EXPECT_EQ(c.text.transform().localScale(), Vec3(1)) << "full size a second later";
  }
}

TEST_F(Darkening, TheDarkeningBlendsFromThePanelsColourToBlack) {
  world.advance(13 + 1 / 60.0, 60);  // a second into the darkening, from clear black
  EXPECT_NEAR(panel.color.a, 0.5f, 0.02f);
  EXPECT_EQ(panel.color.r, 0);
  // The text's ease-out is cubic: seven eighths of its size at half its time.
  untilTextShown(240);
  world.advance(0.5, 240);
  EXPECT_NEAR(textScale(), 0.875f, 0.01f);
}

TEST_F(Darkening, ARestartDuringTheDarkeningClearsTheScreenAndWaitsTheFullTimeAgain) {
  world.advance(13, 60);
  ASSERT_GT(panel.color.a, 0.2f);
  timer.ReiniciarTemporizador();
  EXPECT_EQ(panel.color, Color(0, 0, 0, 0));
  EXPECT_FALSE(textShown());
  EXPECT_EQ(textScale(), 1);
  world.advance(9.9, 60);
  EXPECT_EQ(panel.color.a, 0) << "no darkening before the full wait";
  EXPECT_NEAR(untilTextShown(60) - 13, 12, 0.1) << "wait and darkening again";
}

TEST_F(Darkening, WithTheGameStoppedEveryPhaseStandsStill) {
  for (double at : {1.0, 5.0, 13.0, 14.5}) {
    SCOPED_TRACE(at);
    Closing c;
    c.world.advance(at, 60);
    const Color panelThen = c.panel.color;
    const Vec3 scaleThen = c.text.transform().localScale();
    c.world.time().setTimeScale(0);
    c.world.advance(20, 30);
    EXPECT_EQ(c.panel.color, panelThen);
    EXPECT_EQ(c.text.transform().localScale(), scaleThen);
  }
}

TEST_F(Darkening, WithoutAPanelOrTextTheTimerStillRunsItsCourse) {
  timer.panelOscuro = Ref<Image>();
  timer.textoFinal = Ref<Text>();
  world.advance(11, 60);  // opened and waited, all without a panel
  EXPECT_EQ(panel.color, Color(1, 0, 0, 0.3f)) << "nothing else was touched";
  // Given its panel and text back, the timer is where its course says: halfway through the
  // darkening at 13 s, the text at 14 s.
  timer.panelOscuro = &panel;
  timer.textoFinal = &text;
  text.object().setActive(false);  // as the timer's start would have left it
  world.advance(2, 60);
  EXPECT_NEAR(panel.color.a, 0.65f, 0.05f);
  EXPECT_NEAR(untilTextShown(60), 14, 5.0 / 60);
  EXPECT_EQ(panel.color, Color(0, 0, 0, 1));
}
