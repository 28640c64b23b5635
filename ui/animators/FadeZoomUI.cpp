/*
 * Runs one timed entrance and exit on an image each time its object is enabled. onEnable starts
 * Entrada, which raises the alpha and, if asked, the scale together, waits, asks for the exit
 * sound and lowers the alpha again. Without an Image nothing starts.
 */
#include "ui/animators/FadeZoomUI.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "game/AudioPlayer.h"
#include "game/SoundClips.h"

using namespace eng;

ENG_COMPONENT(FadeZoomUI) {
  t.field("duracionFade", &FadeZoomUI::duracionFade);
  t.field("alphaMin", &FadeZoomUI::alphaMin);
  t.field("alphaMax", &FadeZoomUI::alphaMax);
  t.field("usarZoom", &FadeZoomUI::usarZoom);
  t.field("duracionZoom", &FadeZoomUI::duracionZoom);
  t.field("escalaInicial", &FadeZoomUI::escalaInicial);
  t.field("escalaFinal", &FadeZoomUI::escalaFinal);
  t.field("audioPlayer", &FadeZoomUI::audioPlayer);
  t.field("tiempoEspera", &FadeZoomUI::tiempoEspera);
}

void FadeZoomUI::onCreate() {
  image_ = getComponent<Image>();
  if (!image_) log::error("No Image component found on " + object().name());
}

void FadeZoomUI::onEnable() {
  if (image_) entrada_.start(Entrada(), "Entrada");
}

void FadeZoomUI::setAlpha(float a) {
  if (image_) image_->color.a = a;
}

Routine FadeZoomUI::Entrada() {
  setAlpha(alphaMin);
  if (usarZoom) transform().setLocalScale(Vec3(escalaInicial));
  // The loop lasts as long as the longer effect, and the clamps hold the shorter one at its end
  // value: with a fade of 1 s and a zoom of 0.5 s, the scale is final at 0.5 s while the alpha
  // goes on rising.
  const float total = std::max(duracionFade, usarZoom ? duracionZoom : 0.f);
  float t = 0;
  while (t < total) {
    t += world().time().delta();
    setAlpha(alphaMin + (alphaMax - alphaMin) * std::clamp(t / duracionFade, 0.f, 1.f));
    if (usarZoom) transform().setLocalScale(Vec3(escalaInicial + (escalaFinal - escalaInicial) * std::clamp(t / duracionZoom, 0.f, 1.f)));
    co_await NextFrame();
  }
  co_await Seconds(tiempoEspera);
  // The exit sound is asked for once, as the fade-out begins: asked every frame it would
  // restart on the shared player and never be heard whole.
  if (audioPlayer) audioPlayer->PlayAudioByIndex(sfx::GameOver);
  // The clock starts over for the fade-out, which runs from alphaMax down to alphaMin: with 1, 0
  // and a 1 s fade, the alpha is 0.75 after 0.25 s.
  t = 0;
  while (t < duracionFade) {
    t += world().time().delta();
    setAlpha(alphaMax + (alphaMin - alphaMax) * std::clamp(t / duracionFade, 0.f, 1.f));
    co_await NextFrame();
  }
}
