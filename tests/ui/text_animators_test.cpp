// The typed, faded, slid and waving labels, the breathing button and the zoom-fade image.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"
#include "ui/animators/ButtonPulseAnimator.h"
#include "ui/animators/FadeZoomUI.h"
#include "ui/animators/RichTextAnimator.h"
#include "ui/animators/SimpleTextAnimator.h"

using namespace eng;

namespace {

// A label whose components wake together, once `begin()` closes the batch.
struct Label {
  World world;
  // The comma operator opens the batch before the object is created, so the components a test adds
  // stay asleep until begin(). This relies on world being declared first, because members are
  // initialised in declaration order.
  SceneObject& object = (world.beginBatch(), world.createObject("Label"));
  Text* text = nullptr;
  explicit Label(const std::string& shown) {
    object.addComponent<RectTransform>().sizeDelta = {800, 100};
    text = &object.addComponent<Text>();
    text->text = shown;
  }
  template <class T>
  T& with() {
    T& c = object.addComponent<T>();
    return c;
  }
  void begin() { world.endBatch(); }
  // A negative maxVisibleCharacters means no limit, so the full character count is returned
  // instead. Typed and fully shown labels can then be compared by one number.
  int shown() { return text->maxVisibleCharacters < 0 ? text->characterCount() : text->maxVisibleCharacters; }
};

}  // namespace

TEST(SimpleTextAnimator, TypesOneLetterAtATimeInRealTimeAndReplaysWhenShownAgain) {
  Label label("Hello");
  label.with<SimpleTextAnimator>();
  label.begin();
  // With game time stopped, letters can only appear if the typing runs on real time.
  label.world.time().setTimeScale(0);
  std::vector<int> shown{label.shown()};
  // The first wait is half a letter, so the samples fall at 0.025, 0.075, 0.125, 0.175 and 0.225
  // s, midway between letters. Small errors in the step times then cannot change the counts 1, 2,
  // 3, 4, 5. The leading 1 in the expected list was read before any time passed.
  label.world.advance(0.025, 200);
  for (int i = 0; i < 5; ++i) {
    if (i) label.world.advance(0.05, 200);
    shown.push_back(label.shown());
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 3, 4, 5}));

  // The text is swapped while the object is hidden. Showing it again must start the typing over on
  // the new text, with one letter out, and not bring back "Hello".
  label.object.setActive(false);
  label.text->text = "Bye";
  label.object.setActive(true);
  EXPECT_EQ(label.text->text, "Bye") << "a text changed meanwhile is the new one";
  EXPECT_EQ(label.shown(), 1);
}

TEST(SimpleTextAnimator, FadesOrSlidesInAndWaitsForGameTimeWhenAskedTo) {
  Label fade("Fade");
  SimpleTextAnimator& a = fade.with<SimpleTextAnimator>();
  a.animationType = SimpleTextAnimator::AnimationType::FadeIn;
  a.ignoreTimeScale = false;
  fade.begin();
  fade.world.time().setTimeScale(0);
  // Two seconds are twice the length of the fade, so an animator that ignored the time scale would
  // already be opaque here.
  fade.world.advance(2);
  EXPECT_EQ(fade.text->color.a, 0) << "game time stood still";
  fade.world.time().setTimeScale(1);
  fade.world.advance(0.5);
  EXPECT_NEAR(fade.text->color.a, 0.5f, 0.05f);
  // This brings the game time to 1.1 s, just past the one-second fade. The comparison is exact
  // because the alpha must end on 1 and not merely near it.
  fade.world.advance(0.6);
  EXPECT_EQ(fade.text->color.a, 1);

  Label slide("Slide");
  SimpleTextAnimator& s = slide.with<SimpleTextAnimator>();
  s.animationType = SimpleTextAnimator::AnimationType::SlideIn;
  s.slideDirection = SimpleTextAnimator::SlideDirection::FromBottom;
  slide.begin();
  RectTransform& rect = *slide.object.getComponent<RectTransform>();
  // Read before any frame has run: the label must already be at its start, 300 below its resting
  // place, or it would flash there for one frame.
  EXPECT_EQ(rect.anchoredPosition, Vec2(0, -300));
  slide.world.advance(0.5);
  // At half time sin(45 degrees) = 0.707 of the way is done, which leaves y near -88, above the
  // bound of -105. A linear slide would still be at -150 and fail.
  EXPECT_GT(rect.anchoredPosition.y, -300 * 0.35f) << "fast at first: sin(45 degrees) of the way at half time";
  slide.world.advance(0.6);
  EXPECT_EQ(rect.anchoredPosition, Vec2(0, 0));
}

TEST(SimpleTextAnimator, AnEmptyLabelIsReportedAndNothingPlays) {
  for (const auto type : {SimpleTextAnimator::AnimationType::TypeWriter, SimpleTextAnimator::AnimationType::FadeIn,
                          SimpleTextAnimator::AnimationType::SlideIn}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Opened before the label wakes, so that an error logged during begin() is caught as well.
    LogCapture log;
    Label label("");
    label.text->color = Color(0.5f, 0.6f, 0.7f, 0.8f);
    label.with<SimpleTextAnimator>().animationType = type;
    // Both the local position and the anchored one are remembered, since a slide could show in
    // either.
    const Vec3 at = label.object.transform().localPosition();
    const Vec2 anchored = label.object.getComponent<RectTransform>()->anchoredPosition;
    label.begin();
    label.world.advance(1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "SimpleTextAnimator: No hay texto para animar"));
    EXPECT_EQ(label.text->color, Color(0.5f, 0.6f, 0.7f, 0.8f)) << "not faded";
    EXPECT_EQ(label.text->maxVisibleCharacters, -1) << "not typed";
    EXPECT_EQ(label.object.transform().localPosition(), at) << "not slid";
    EXPECT_EQ(label.object.getComponent<RectTransform>()->anchoredPosition, anchored);
  }
}

TEST(RichTextAnimator, TypesTenLettersInElevenStepsAndThenWaves) {
  Label label("");
  RichTextAnimator& a = label.with<RichTextAnimator>();
  a.useFadeIn = false;
  a.useWaveEffect = true;
  a.autoFadeOut = true;  // without fadeWhileWaving nothing fades
  label.begin();
  // The label wakes empty and runs one short frame. The animation is then started by hand and
  // brings its own text.
  label.world.step(0.001f);
  a.StartTextAnimation("Ten letter");
  EXPECT_EQ(label.shown(), 0);
  label.world.advance(0.2, 100);
  // After 0.2 s, 3 to 5 letters may be out. The range is loose because the exact count depends on
  // how the steps fall.
  EXPECT_GT(label.shown(), 2);
  EXPECT_LT(label.shown(), 6);
  label.world.advance(0.5, 100);
  EXPECT_EQ(label.shown(), 10);
  // Measured once all ten letters are out, as the reference for the wave. The first letter may
  // stray 10 units from it, and the extra 0.01 absorbs rounding.
  const float restY = label.text->mesh().characters[0].corners[0].y;
  label.world.advance(0.3, 100);
  const float y1 = label.text->mesh().characters[0].corners[0].y;
  label.world.advance(0.4, 100);
  const float y2 = label.text->mesh().characters[0].corners[0].y;
  EXPECT_NE(y1, y2) << "the letters move";
  EXPECT_LE(std::abs(y1 - restY), 10.01f);
  label.world.advance(5);
  EXPECT_EQ(label.text->color.a, 1);
}

TEST(RichTextAnimator, FadesInFirstThenTypesAndFadesOutIntoTheImage) {
  Label label("");
  // Created while the label's batch is still open, so the picture and the animator that points to
  // it wake together.
  SceneObject& pictureObject = label.world.createObject("Picture");
  RectTransform& pictureRect = pictureObject.addComponent<RectTransform>();
  // A scale other than 1 shows that the zoom puts back the picture's own scale and not a fixed
  // one.
  pictureObject.transform().setLocalScale(Vec3(2));
  Image& picture = pictureObject.addComponent<Image>();
  RichTextAnimator& a = label.with<RichTextAnimator>();
  a.autoStart = true;
  a.textToShow = "Hi";
  a.autoFadeOut = true;
  a.timeBeforeFadeOut = 1;
  a.transitionImage = &picture;
  a.activateImageAfterFade = true;
  a.imageDisappearTime = 1;
  label.begin();
  label.world.advance(0.5);
  EXPECT_FALSE(pictureObject.activeSelf()) << "hidden until the text has faded";
  EXPECT_NEAR(label.text->color.a, 0.5f, 0.05f);
  EXPECT_EQ(label.shown(), 2) << "the whole text fades in first";
  // At 1.05 s the one-second fade-in is over and the typing has just restarted, so at most one of
  // the two letters is out.
  label.world.advance(0.55);
  EXPECT_LE(label.shown(), 1) << "then it is typed again";
  label.world.advance(0.2 + 1 + 1.1);  // typed, waited, faded
  EXPECT_EQ(label.text->color.a, 0);
  EXPECT_TRUE(pictureObject.activeSelf());
  label.world.advance(1 + 1 + 1.3);  // zoom, shown, faded
  EXPECT_FALSE(pictureObject.activeSelf());
  // The fade ended at alpha 0, but the colour must be opaque again once the picture is hidden, or
  // the next transition would start invisible.
  EXPECT_EQ(picture.color, Color(1, 1, 1, 1));
  EXPECT_EQ(pictureRect.transform().localScale(), Vec3(2)) << "ready for the next transition";
}

TEST(RichTextAnimator, TheImageFadeAloneShowsHoldsFadesHoldsAndHides) {
  Label label("");
  SceneObject& pictureObject = label.world.createObject("Picture");
  pictureObject.addComponent<RectTransform>();
  Image& picture = pictureObject.addComponent<Image>();
  // A tinted, half-transparent start proves that the fade sets its own opaque white and does not
  // keep what it finds.
  picture.color = Color(0.2f, 0.3f, 0.4f, 0.5f);
  RichTextAnimator& a = label.with<RichTextAnimator>();
  a.transitionImage = &picture;
  a.imageFadeDuration = 2;
  label.begin();
  label.world.step(1 / 60.0);
  ASSERT_FALSE(pictureObject.activeSelf()) << "hidden at the start";
  a.TestImageFadeOnly();
  EXPECT_TRUE(pictureObject.activeSelf());
  EXPECT_EQ(picture.color, Color(1, 1, 1, 1)) << "opaque white";
  label.world.advance(0.9);
  EXPECT_EQ(picture.color.a, 1) << "held a second first";
  // Now 2 s after the start: one second of holding and one second of the two-second fade, hence an
  // alpha of 0.5.
  label.world.advance(0.1 + 1);
  EXPECT_NEAR(picture.color.a, 0.5f, 0.02f) << "halfway through its fade";
  // At 3.05 s the fade has just ended. The object stays active until about 4 s, which the last
  // wait, up to 4.15 s, passes.
  label.world.advance(1.05);
  EXPECT_EQ(picture.color.a, 0);
  EXPECT_TRUE(pictureObject.activeSelf()) << "held invisible a second";
  label.world.advance(1.1);
  EXPECT_FALSE(pictureObject.activeSelf());

  // A second animator on the same object, with no image assigned, must warn and return without
  // touching a picture.
  RichTextAnimator& none = label.with<RichTextAnimator>();
  LogCapture log;
  none.TestImageFadeOnly();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "No se ha asignado una imagen de transición"));
}

TEST(ButtonPulseAnimator, BreathesWhileTheGameIsStoppedAndRestsWhenHidden) {
  World world;
  SceneObject& button = world.createObject("Play");
  RectTransform& rect = button.addComponent<RectTransform>();
  // Set before the animator is added, so that 2 is the scale it pulses around: a tenth either way
  // gives 1.8 and 2.2.
  button.transform().setLocalScale(Vec3(2));
  world.time().setTimeScale(0);
  button.addComponent<ButtonPulseAnimator>();
  float low = 10, high = 0;
  // 200 frames make 3.3 s of real time, enough for the scale to reach both ends although game time
  // stands still.
  for (int i = 0; i < 200; ++i) {
    world.step(1 / 60.f);
    low = std::min(low, rect.transform().localScale().x);
    high = std::max(high, rect.transform().localScale().x);
  }
  EXPECT_NEAR(low, 1.8f, 0.01f);
  EXPECT_NEAR(high, 2.2f, 0.01f);
  button.setActive(false);
  // Hiding can happen at any point of the pulse, so the exact base scale must come back, or the
  // next pulse would build on a wrong one.
  EXPECT_EQ(rect.transform().localScale(), Vec3(2));
}

TEST(ButtonPulseAnimator, TheLinearPulseTakesHalfASecondEachWay) {
  World world;
  SceneObject& button = world.createObject("Play");
  RectTransform& rect = button.addComponent<RectTransform>();
  ButtonPulseAnimator& pulse = button.addComponent<ButtonPulseAnimator>();
  pulse.smoothTransition = false;
  // Called after the smoothing is switched off, so the times below count from the start of a
  // linear pulse: 0.9 at 0 s, 1.0 at 0.25 s, 1.1 at 0.5 s and 1.0 again on the way down at 0.75 s.
  pulse.StartPulseAnimation();
  world.advance(0.25, 100);
  EXPECT_NEAR(rect.transform().localScale().x, 1.0f, 0.02f);
  world.advance(0.25, 100);
  EXPECT_NEAR(rect.transform().localScale().x, 1.1f, 0.02f);
  world.advance(0.25, 100);
  EXPECT_NEAR(rect.transform().localScale().x, 1.0f, 0.02f);
}

TEST(FadeZoomUI, GrowsInStaysAndFadesOutAndReplaysWhenShownAgain) {
  World world;
  SceneObject& o = world.createObject("Logo");
  o.addComponent<RectTransform>();
  Image& image = o.addComponent<Image>();
  o.addComponent<FadeZoomUI>();
  world.advance(0.25, 100);
  EXPECT_NEAR(image.color.a, 0.25f, 0.02f);
  // The scale is already halfway from 0.5 to 1 while the alpha is only at a quarter, so the growth
  // runs ahead of the fade.
  EXPECT_NEAR(o.transform().localScale().x, 0.75f, 0.02f);
  world.advance(0.75, 100);
  EXPECT_NEAR(image.color.a, 1, 0.02f);
  EXPECT_NEAR(o.transform().localScale().x, 1, 1e-5);
  world.advance(2, 100);
  EXPECT_NEAR(image.color.a, 1, 0.02f) << "shown for 2 s";
  // The fade-out starts at 3 s, after 1 s of appearing and 2 s of staying. At 4.1 s it is over,
  // and the object is left active with an invisible image.
  world.advance(1.1, 100);
  EXPECT_EQ(image.color.a, 0);
  EXPECT_TRUE(o.activeSelf());

  o.setActive(false);
  o.setActive(true);
  EXPECT_NEAR(image.color.a, 0, 0.02f) << "from the start again";
  EXPECT_NEAR(o.transform().localScale().x, 0.5f, 0.02f);
}
