/*
 * Plays one entrance on a text label, chosen by animationType, and keeps its own copy of the full
 * text so that the entrance can be replayed. onCreate finds the label and stores that copy,
 * onEnable and SetText refresh it, and StartAnimation then picks one of three coroutines to run in
 * the single slot animation_. The coroutine writes originalText back into the label first, then
 * changes only how it is seen: its visible count, colour or position. What it animates may go away
 * while it waits, so it tests its reference again after each wait.
 */
#include "ui/animators/SimpleTextAnimator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/over.h"
#include "engine/core/scene_object.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(SimpleTextAnimator) {
  t.field("textComponent", &SimpleTextAnimator::textComponent);
  t.field("animationType", &SimpleTextAnimator::animationType);
  t.field("animationDuration", &SimpleTextAnimator::animationDuration);
  t.field("animateOnEnable", &SimpleTextAnimator::animateOnEnable);
  t.field("ignoreTimeScale", &SimpleTextAnimator::ignoreTimeScale);
  t.field("charactersPerSecond", &SimpleTextAnimator::charactersPerSecond);
  t.field("initialAlpha", &SimpleTextAnimator::initialAlpha);
  t.field("slideDistance", &SimpleTextAnimator::slideDistance);
  t.field("slideDirection", &SimpleTextAnimator::slideDirection);
  t.op("StartAnimation", &SimpleTextAnimator::StartAnimation);
  t.op("RestartAnimation", &SimpleTextAnimator::RestartAnimation);
  t.op("SetText", &SimpleTextAnimator::SetText);
}

namespace {
// The cases cover every enumerator, so "?" is reached only by a number outside the enum, for which
// StartAnimation logs the mark and starts nothing.
const char* animationName(SimpleTextAnimator::AnimationType t) {
  switch (t) {
    case SimpleTextAnimator::AnimationType::TypeWriter: return "TypeWriter";
    case SimpleTextAnimator::AnimationType::FadeIn: return "FadeIn";
    case SimpleTextAnimator::AnimationType::SlideIn: return "SlideIn";
  }
  return "?";
}
}  // namespace

void SimpleTextAnimator::onCreate() {
  // A label set beforehand wins, then one on this object, then one among the children. With none,
  // the other entry points give up on their own checks.
  if (!textComponent) textComponent = getComponent<Text>();
  if (!textComponent) textComponent = object().getComponentInChildren<Text>(true);
  if (!textComponent) {
    log::error("SimpleTextAnimator: no se encontró ningún texto enriquecido; este componente necesita uno");
    return;
  }
  originalText = textComponent->text;
  log::info("SimpleTextAnimator: Texto original guardado: " + originalText);
}

void SimpleTextAnimator::onEnable() {
  if (!animateOnEnable || !textComponent) return;
  // Text given to the label since the last entrance replaces the stored copy. An empty label does
  // not, so the earlier text is animated again.
  if (!textComponent->text.empty() && textComponent->text != originalText) {
    originalText = textComponent->text;
    log::info("SimpleTextAnimator: Texto a animar actualizado al activarse: " + originalText);
  }
  animation_.stop();
  StartAnimation();
}

void SimpleTextAnimator::StartAnimation() {
  if (!textComponent || originalText.empty()) {
    log::error("SimpleTextAnimator: No hay texto para animar o el componente no está asignado.");
    return;
  }
  log::info(std::string("SimpleTextAnimator: Iniciando animación de tipo: ") + animationName(animationType));
  switch (animationType) {
    case AnimationType::TypeWriter: animation_.start(TypeWriter(), "TypeWriter"); break;
    case AnimationType::FadeIn: animation_.start(FadeIn(), "FadeIn"); break;
    case AnimationType::SlideIn: animation_.start(SlideIn(), "SlideIn"); break;
  }
}

// StartAnimation does not stop what is running, so a caller that may interrupt an entrance stops
// it first.
void SimpleTextAnimator::RestartAnimation() {
  animation_.stop();
  StartAnimation();
}

void SimpleTextAnimator::SetText(const std::string& newText) {
  if (!textComponent) return;
  // The label itself is not written here: the coroutine copies originalText into it when it
  // starts.
  originalText = newText;
  animation_.stop();
  StartAnimation();
}

// The label's markup is laid out, not typed: each step shows one more visible character.
Routine SimpleTextAnimator::TypeWriter() {
  log::info("SimpleTextAnimator: Ejecutando animación TypeWriter");
  textComponent->text = originalText;
  textComponent->maxVisibleCharacters = 0;
  // Counted only now that originalText is in the label, as the loop has to match the new text.
  const int length = textComponent->characterCount();
  // At 20 characters per second the wait is 0.05 s, so 40 characters take 2 s.
  const double delay = 1.0 / charactersPerSecond;
  for (int i = 0; i < length; ++i) {
    if (!textComponent) co_return;
    textComponent->maxVisibleCharacters = i + 1;
    if (ignoreTimeScale) co_await RealSeconds(delay);
    else co_await Seconds(delay);
  }
  if (!textComponent) co_return;
  textComponent->maxVisibleCharacters = -1;
  log::info("SimpleTextAnimator: Animación TypeWriter completada");
}

Routine SimpleTextAnimator::FadeIn() {
  log::info("SimpleTextAnimator: Ejecutando animación FadeIn");
  textComponent->text = originalText;
  // An interrupted typewriter leaves its count behind; without lifting that limit the text would
  // fade in cut short.
  textComponent->maxVisibleCharacters = -1;
  Color start = textComponent->color;
  start.a = initialAlpha;
  Color end = start;
  end.a = 1;
  textComponent->color = start;
  // The lambda holds start and end by reference, which is valid because they live in this
  // coroutine's frame while it waits.
  co_await Over(animationDuration, ignoreTimeScale ? Clock::Real : Clock::Game, [&](float t) {
    if (textComponent) textComponent->color = Color::lerp(start, end, t);
  });
  if (!textComponent) co_return;
  textComponent->color = end;
  log::info("SimpleTextAnimator: Animación FadeIn completada");
}

Routine SimpleTextAnimator::SlideIn() {
  log::info("SimpleTextAnimator: Ejecutando animación SlideIn");
  textComponent->text = originalText;
  textComponent->maxVisibleCharacters = -1;
  RectTransform* rect = textComponent->object().getComponent<RectTransform>();
  if (!rect) co_return;
  const Ref<RectTransform> place(rect);
  const Vec2 end = rect->anchoredPosition;
  Vec2 offset{0, 0};
  switch (slideDirection) {
    case SlideDirection::FromLeft: offset = {-slideDistance, 0}; break;
    case SlideDirection::FromRight: offset = {slideDistance, 0}; break;
    case SlideDirection::FromTop: offset = {0, slideDistance}; break;
    case SlideDirection::FromBottom: offset = {0, -slideDistance}; break;
  }
  // With an end x of 100, a distance of 300 and FromLeft, the slide starts at x = -200.
  const Vec2 start = end + offset;
  rect->anchoredPosition = start;
  co_await Over(animationDuration, ignoreTimeScale ? Clock::Real : Clock::Game, [&](float t) {
    // Fast at first, slowing down into place.
    if (place) place->anchoredPosition = start + (end - start) * std::sin(t * 3.14159265f / 2);
  });
  if (!place) co_return;
  place->anchoredPosition = end;
  log::info("SimpleTextAnimator: Animación SlideIn completada");
}
