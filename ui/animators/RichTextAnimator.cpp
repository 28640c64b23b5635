/*
 * Plays a chain of routines on a label. StartTextAnimation stores the text and begins with a
 * fade-in, a scale-in or the typing; both intros end by starting the typing, and TypeText then
 * starts the wave or the delayed fade-out if asked. The end of a text fade can start the image
 * transition and destroy the object. Separate handles for typing, wave, fade-out, image and image
 * removal let these parts overlap, while a new start replaces what its own slot was running. The
 * label and the image may vanish between frames, so the routines test them again after waiting.
 */
#include "ui/animators/RichTextAnimator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(RichTextAnimator) {
  t.field("textLabel", &RichTextAnimator::textLabel);
  t.field("typingSpeed", &RichTextAnimator::typingSpeed);
  t.field("autoStart", &RichTextAnimator::autoStart);
  t.field("textToShow", &RichTextAnimator::textToShow);
  t.field("useFadeIn", &RichTextAnimator::useFadeIn);
  t.field("fadeInDuration", &RichTextAnimator::fadeInDuration);
  t.field("useScaleAnimation", &RichTextAnimator::useScaleAnimation);
  t.field("scaleDuration", &RichTextAnimator::scaleDuration);
  t.field("useWaveEffect", &RichTextAnimator::useWaveEffect);
  t.field("waveSpeed", &RichTextAnimator::waveSpeed);
  t.field("waveHeight", &RichTextAnimator::waveHeight);
  t.field("autoFadeOut", &RichTextAnimator::autoFadeOut);
  t.field("timeBeforeFadeOut", &RichTextAnimator::timeBeforeFadeOut);
  t.field("fadeOutDuration", &RichTextAnimator::fadeOutDuration);
  t.field("destroyAfterFade", &RichTextAnimator::destroyAfterFade);
  t.field("fadeWhileWaving", &RichTextAnimator::fadeWhileWaving);
  t.field("transitionImage", &RichTextAnimator::transitionImage);
  t.field("activateImageAfterFade", &RichTextAnimator::activateImageAfterFade);
  t.field("imageZoomDuration", &RichTextAnimator::imageZoomDuration);
  t.field("imageMaxScale", &RichTextAnimator::imageMaxScale);
  t.field("imageDisappearTime", &RichTextAnimator::imageDisappearTime);
  t.field("imageFadeDuration", &RichTextAnimator::imageFadeDuration);
  t.field("destroyImageAfterFade", &RichTextAnimator::destroyImageAfterFade);
  t.field("useInstantDestroy", &RichTextAnimator::useInstantDestroy);
  t.field("instantDestroyTime", &RichTextAnimator::instantDestroyTime);
  t.op("StartTextAnimation", &RichTextAnimator::StartTextAnimation);
  t.op("StartTypingAnimation", &RichTextAnimator::StartTypingAnimation);
  t.op("ShowFullText", &RichTextAnimator::ShowFullText);
  t.op("StartWaveEffect", &RichTextAnimator::StartWaveEffect);
  t.op("StartWaveWithFade", &RichTextAnimator::StartWaveWithFade);
  t.op("StartFadeOut", &RichTextAnimator::StartFadeOut);
  t.op("StartFadeOutAfterTime", &RichTextAnimator::StartFadeOutAfterTime);
  t.op("StartImageTransition", &RichTextAnimator::StartImageTransition);
  t.op("TestImageFadeOnly", &RichTextAnimator::TestImageFadeOnly);
  t.op("StartInstantDestroyTimer", &RichTextAnimator::StartInstantDestroyTimer);
  t.op("StopAllEffects", &RichTextAnimator::StopAllEffects);
  t.op("RestoreOpacity", &RichTextAnimator::RestoreOpacity);
  t.op("SetText", &RichTextAnimator::SetText);
  t.op("ClearText", &RichTextAnimator::ClearText);
  t.op("SetTypingSpeed", &RichTextAnimator::SetTypingSpeed);
  t.op("SetFadeOutTime", &RichTextAnimator::SetFadeOutTime);
  t.op("SetFadeOutDuration", &RichTextAnimator::SetFadeOutDuration);
  t.op("SetImageZoomDuration", &RichTextAnimator::SetImageZoomDuration);
  t.op("SetImageMaxScale", &RichTextAnimator::SetImageMaxScale);
  t.op("SetImageDisappearTime", &RichTextAnimator::SetImageDisappearTime);
  t.op("SetInstantDestroyTime", &RichTextAnimator::SetInstantDestroyTime);
  t.op("EnableInstantDestroy", &RichTextAnimator::EnableInstantDestroy);
}

namespace {
// Eases in and out: 0, 0.25, 0.5 and 1 give 0, about 0.16, 0.5 and 1. It is meant for 0..1 only,
// so callers clamp first.
float smoothstep(float x) { return x * x * (3 - 2 * x); }
}  // namespace

void RichTextAnimator::onStart() {
  if (!textLabel) textLabel = getComponent<Text>();
  // Hidden before any animation starts, so that the image first appears when its transition turns
  // it on.
  if (transitionImage) transitionImage->object().setActive(false);
  if (autoStart) StartTextAnimation(textToShow);
}

// Stops what the slot holds before starting the new routine, so that two routines of one slot
// never write the same label or image in turn. A routine that restarts its own slot must do so as
// its last step, as the intros do.
void RichTextAnimator::restart(RoutineHandle& slot, Routine routine, const char* name) {
  stopRoutine(slot);
  slot = startRoutine(std::move(routine), name);
}

void RichTextAnimator::StartTextAnimation(const std::string& text) {
  fullText = text;
  // A fade-out left from the previous text, even one still waiting for its delay, would otherwise
  // fade the new text.
  stopRoutine(fadeOut_);
  if (!textLabel) return;
  // The fade-in wins when both intros are switched on.
  if (useFadeIn) restart(typing_, FadeInText(), "FadeInText");
  else if (useScaleAnimation) restart(typing_, ScaleInText(), "ScaleInText");
  else StartTypingAnimation();
}

void RichTextAnimator::StartTypingAnimation() {
  if (textLabel) restart(typing_, TypeText(), "TypeText");
}

// The whole text fades in first; the typing then reveals it again from its first letter.
Routine RichTextAnimator::FadeInText() {
  // The colour is kept whole, alpha included, and put back before the typing starts.
  const Color color = textLabel->color;
  textLabel->color.a = 0;
  textLabel->text = fullText;
  // -1 lifts the limit left by an earlier typing, so the whole text takes part in the fade.
  textLabel->maxVisibleCharacters = -1;
  for (float elapsed = 0; elapsed < fadeInDuration;) {
    elapsed += world().time().delta();
    if (textLabel) textLabel->color.a = clamp01(elapsed / fadeInDuration);
    co_await NextFrame();
  }
  if (!textLabel) co_return;
  textLabel->color = color;
  StartTypingAnimation();
}

Routine RichTextAnimator::ScaleInText() {
  // Read before the scale is set to zero, as it is both the target of the growth and the exact
  // value set at the end.
  const Vec3 scale = transform().localScale();
  transform().setLocalScale(Vec3(0));
  for (float elapsed = 0; elapsed < scaleDuration;) {
    elapsed += world().time().delta();
    transform().setLocalScale(scale * smoothstep(clamp01(elapsed / scaleDuration)));
    co_await NextFrame();
  }
  transform().setLocalScale(scale);
  StartTypingAnimation();
}

// Markup is laid out, not typed: each step shows one more of the letters a reader sees.
Routine RichTextAnimator::TypeText() {
  textLabel->text = fullText;
  textLabel->maxVisibleCharacters = 0;
  // Counted after the new text is set, since the count belongs to the label's current text.
  const int length = textLabel->characterCount();
  // Runs from 0 to length inclusive: three letters take four steps showing 0, 1, 2 and 3, each
  // followed by a wait, so at 0.05 s the typing takes about 0.2 s and the last letter also gets
  // its pause.
  for (int i = 0; i <= length; ++i) {
    if (!textLabel) co_return;
    textLabel->maxVisibleCharacters = i;
    co_await Seconds(typingSpeed);
  }
  // The wave has its own slot and so outlives the typing. A fade joined to the wave begins at
  // once; timeBeforeFadeOut delays only the fade of a text that does not wave.
  if (useWaveEffect) {
    if (fadeWhileWaving && autoFadeOut) restart(wave_, WaveAndFade(), "WaveAndFade");
    else restart(wave_, Wave(), "Wave");
  } else if (autoFadeOut) {
    StartFadeOutAfterTime(timeBeforeFadeOut);
  }
}

// Stopping the typing also drops the steps that TypeText takes after its last letter, so this call
// leads to no wave or fade-out by itself.
void RichTextAnimator::ShowFullText() {
  stopRoutine(typing_);
  if (!textLabel) return;
  textLabel->text = fullText;
  textLabel->maxVisibleCharacters = -1;
}

void RichTextAnimator::waveLetters(double time) {
  if (!textLabel) return;
  // The offsets below are added to the corners, so each frame has to start from a fresh layout;
  // otherwise they would pile up from frame to frame.
  textLabel->forceMeshUpdate();
  UiTextMesh& mesh = textLabel->mesh();
  for (int i = 0; i < static_cast<int>(mesh.characters.size()); ++i) {
    if (!textLabel->characterShown(i)) continue;
    // The phase comes from each corner's own x, so a letter bends slightly as well as rising. With
    // a height of 10, a corner at x = 100 and time 0 moves by 10 * sin(1), about 8.4; one full
    // wave spans about 628 label units.
    for (Vec2& corner : mesh.characters[i].corners)
      corner.y += waveHeight * std::sin(0.01f * corner.x + static_cast<float>(time) * waveSpeed);
  }
}

Routine RichTextAnimator::Wave() {
  while (textLabel) {
    waveLetters(world().time().time());
    co_await NextFrame();
  }
}

Routine RichTextAnimator::WaveAndFade() {
  const Color color = textLabel->color;
  const double start = world().time().time();
  // Makes the follow-up steps run once, though the loop goes on waving at alpha 0 when the object
  // is not destroyed.
  bool faded = false;
  while (textLabel) {
    // Measured from the start time rather than summed per frame: with a fade of 1 s, the alpha is
    // 0.75 after 0.25 s.
    const float alpha = faded ? 0.f : 1 - clamp01(static_cast<float>(world().time().time() - start) / fadeOutDuration);
    textLabel->color = Color(color.r, color.g, color.b, alpha);
    if (alpha <= 0 && !faded) {
      faded = true;
      if (activateImageAfterFade) StartImageTransition();
      if (destroyAfterFade) {
        world().destroy(object());
        // Leaves at once, so that the letters of an object being destroyed are not touched again.
        co_return;
      }
    }
    waveLetters(world().time().time());
    co_await NextFrame();
  }
}

void RichTextAnimator::StartWaveEffect() {
  // Both kinds of wave use the wave_ slot, so the plain and the fading one never run side by side.
  if (fadeWhileWaving && autoFadeOut) StartWaveWithFade();
  else if (textLabel) restart(wave_, Wave(), "Wave");
}

void RichTextAnimator::StartWaveWithFade() {
  if (textLabel) restart(wave_, WaveAndFade(), "WaveAndFade");
}

void RichTextAnimator::StartFadeOut() {
  if (textLabel) restart(fadeOut_, FadeOutText(), "FadeOutText");
}

void RichTextAnimator::StartFadeOutAfterTime(float delay) {
  if (textLabel) restart(fadeOut_, FadeOutAfter(delay), "FadeOutAfter");
}

Routine RichTextAnimator::FadeOutAfter(float delay) {
  co_await Seconds(delay);
  // Decided after the delay, so a wave started in the meantime counts. The fade is then handed to
  // the wave routine, which replaces the running one and sets colour and letters together.
  if (wave_.running() && fadeWhileWaving) {
    restart(wave_, WaveAndFade(), "WaveAndFade");
    co_return;
  }
  // Awaited rather than restarted: restarting fadeOut_ would stop the very routine that is making
  // the call.
  co_await FadeOutText();
}

Routine RichTextAnimator::FadeOutText() {
  const Color color = textLabel->color;
  for (float elapsed = 0; elapsed < fadeOutDuration;) {
    elapsed += world().time().delta();
    if (textLabel) textLabel->color = Color(color.r, color.g, color.b, 1 - clamp01(elapsed / fadeOutDuration));
    co_await NextFrame();
  }
  // Sets the end value outright, which also covers a duration of zero, where the loop never runs.
  if (textLabel) textLabel->color = Color(color.r, color.g, color.b, 0);
  afterTextFaded();
}

// Used by the plain fade-out; WaveAndFade takes the same two steps itself because it must also
// leave its loop.
void RichTextAnimator::afterTextFaded() {
  if (activateImageAfterFade) StartImageTransition();
  if (destroyAfterFade) world().destroy(object());
}

// ---- the transition image

void RichTextAnimator::StartImageTransition() {
  if (!transitionImage) {
    log::warning("No se ha asignado una imagen de transición");
    return;
  }
  log::info("Iniciando animación de imagen de transición");
  // With useInstantDestroy the image goes abruptly when a timer runs out; otherwise it is held and
  // then faded.
  if (useInstantDestroy) restart(image_, ImageZoomWithTimedRemoval(), "ImageZoomWithTimedRemoval");
  else restart(image_, ImageTransition(), "ImageTransition");
}

Routine RichTextAnimator::ImageTransition() {
  // A copy of its own, so that SetTransitionImage can change the member without switching images
  // halfway through.
  const Ref<Image> image = transitionImage;
  image->object().setActive(true);
  Transform& place = image->transform();
  const Vec3 scale = place.localScale();
  image->color = Color(1, 1, 1, 1);
  log::info("Imagen activada y visible - sin efectos de fade");
  for (float elapsed = 0; elapsed < imageZoomDuration && image;) {
    elapsed += world().time().delta();
    // Grows from the image's own scale to imageMaxScale times it: with 1.5, halfway through the
    // eased value is 0.5 and the factor 1.25.
    place.setLocalScale(scale * (1 + (imageMaxScale - 1) * smoothstep(clamp01(elapsed / imageZoomDuration))));
    image->color = Color(1, 1, 1, 1);
    co_await NextFrame();
  }
  if (!image) co_return;
  place.setLocalScale(scale * imageMaxScale);
  log::info(fmt::format("Imagen visible por {} segundos antes de desaparecer", log::num(imageDisappearTime)));
  co_await Seconds(imageDisappearTime);
  log::info("Iniciando desvanecimiento de imagen");
  // The image may have been destroyed during the wait; the default colour is then only a filler,
  // as the loop below does not run.
  const Color color = image ? image->color : Color();
  for (float elapsed = 0; elapsed < imageFadeDuration && image;) {
    elapsed += world().time().delta();
    const float progress = clamp01(elapsed / imageFadeDuration);
    image->color = Color(color.r, color.g, color.b, 1 - progress);
    log::info(fmt::format("Fade progress: {:.2f}, Alpha: {:.2f}", progress, 1 - progress));
    co_await NextFrame();
  }
  if (image) {
    image->color = Color(1, 1, 1, 0);
    // Puts back the size read at the start. Left enlarged, the image would begin its next run at
    // 1.5 times and end at 2.25.
    image->transform().setLocalScale(scale);
    log::info("Imagen desaparecida completamente");
    if (destroyImageAfterFade) {
      log::info("Destruyendo imagen");
      world().destroy(image->object());
    } else {
      log::info("Desactivando imagen");
      // The alpha is restored as the image is hidden, so that it is visible when something
      // activates it again.
      image->color = Color(1, 1, 1, 1);
      image->object().setActive(false);
    }
  }
  log::info("Animación de imagen completada");
}

Routine RichTextAnimator::ImageZoomWithTimedRemoval() {
  const Ref<Image> image = transitionImage;
  image->object().setActive(true);
  const Vec3 scale = image->transform().localScale();
  image->color = Color(1, 1, 1, 1);
  log::info("Imagen activada con destrucción instantánea programada");
  // Started before the zoom, so the time counts from the image's appearance: with a removal at 2 s
  // and a zoom of 1 s, it stays about 1 s at full size.
  StartInstantDestroyTimer();
  // Turns false once the timed removal has destroyed or hidden the image, which ends the zoom and
  // skips its final step.
  auto shown = [&] { return image && image->object().activeInHierarchy(); };
  for (float elapsed = 0; elapsed < imageZoomDuration && shown();) {
    elapsed += world().time().delta();
    image->transform().setLocalScale(scale * (1 + (imageMaxScale - 1) * smoothstep(clamp01(elapsed / imageZoomDuration))));
    image->color = Color(1, 1, 1, 1);
    co_await NextFrame();
  }
  if (shown()) {
    image->transform().setLocalScale(scale * imageMaxScale);
    image->color = Color(1, 1, 1, 1);
  }
  log::info("Zoom completado - esperando destrucción instantánea");
}

void RichTextAnimator::StartInstantDestroyTimer() {
  if (!transitionImage) {
    log::warning("No se ha asignado una imagen de transición");
    return;
  }
  // A slot apart from image_, because the countdown runs alongside the zoom.
  restart(removal_, TimedRemoval(), "TimedRemoval");
}

Routine RichTextAnimator::TimedRemoval() {
  const Ref<Image> image = transitionImage;
  log::info(fmt::format("Temporizador iniciado - imagen será destruida en {} segundos", log::num(instantDestroyTime)));
  co_await Seconds(instantDestroyTime);
  if (!image) {
    log::info("La imagen ya fue destruida");
    co_return;
  }
  log::info("¡DESTRUCCIÓN INSTANTÁNEA! - Imagen eliminada");
  if (destroyImageAfterFade) {
    world().destroy(image->object());
    co_return;
  }
  image->object().setActive(false);
  image->color = Color(1, 1, 1, 1);
  image->transform().setLocalScale(image->transform().localScale() / imageMaxScale);
}

void RichTextAnimator::TestImageFadeOnly() {
  if (!transitionImage) {
    log::warning("No se ha asignado una imagen de transición");
    return;
  }
  // Kept in no slot, so StopAllEffects does not reach it and a second call does not replace the
  // first.
  startRoutine(ImageFadeOnly(), "ImageFadeOnly");
}

Routine RichTextAnimator::ImageFadeOnly() {
  const Ref<Image> image = transitionImage;
  image->object().setActive(true);
  image->color = Color(1, 1, 1, 1);
  log::info("Probando solo fade out de imagen");
  co_await Seconds(1);
  // The lambda can borrow the local image by reference because this routine stays suspended while
  // Over runs. Its return ends only one step, hence the separate test afterwards.
  co_await Over(imageFadeDuration, Clock::Game, [&](float progress) {
    if (!image) return;
    image->color.a = 1 - progress;
    log::info(fmt::format("Test Fade - Progress: {:.2f}, Alpha: {:.2f}", progress, 1 - progress));
  });
  if (!image) co_return;
  image->color.a = 0;
  log::info("Test fade completado - imagen debería estar invisible");
  co_await Seconds(1);
  if (image) image->object().setActive(false);
}

// Hides the new image until a transition shows it. Null simply clears the reference, and
// transitions already running keep the image they began with.
void RichTextAnimator::SetTransitionImage(Image* image) {
  transitionImage = image;
  if (transitionImage) transitionImage->object().setActive(false);
}

// Stops the routines where they stand: colours, scales and visible letters keep their last values.
void RichTextAnimator::StopAllEffects() {
  for (RoutineHandle* h : {&typing_, &wave_, &fadeOut_, &image_, &removal_}) stopRoutine(*h);
}

void RichTextAnimator::RestoreOpacity() {
  // The fade has to stop first, or its next frame would overwrite the restored alpha.
  stopRoutine(fadeOut_);
  if (textLabel) textLabel->color.a = 1;
}

// Shows the text whole, without effects, and stores it so that a later StartTypingAnimation types
// this text.
void RichTextAnimator::SetText(const std::string& text) {
  fullText = text;
  if (!textLabel) return;
  textLabel->text = fullText;
  textLabel->maxVisibleCharacters = -1;
}

void RichTextAnimator::ClearText() {
  // Stopped first, so that no routine writes to the emptied label. fullText is left alone, so
  // ShowFullText can still bring the last text back.
  StopAllEffects();
  if (!textLabel) return;
  textLabel->text.clear();
  textLabel->maxVisibleCharacters = 0;
  // Undoes an earlier fade, so that the next text set on the label can be seen.
  textLabel->color.a = 1;
}
