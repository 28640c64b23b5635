/*
 * Runs one endless routine that waits, draws a chance and, when it succeeds, plays a burst of
 * flickers to its end before waiting again. The burst remembers the light's intensity in
 * intensidadActual, and that value is what the light returns to after a flicker, on being shown
 * again and on being switched back on. estaParapadeando marks a burst in progress, so that
 * onEnable can tell whether the light was left altered. The random generator belongs to the
 * component and can be seeded.
 */
#include "effects/LinternaParpadeo.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/components/light.h"
#include "engine/scene/registry.h"
#include "game/Flashing.h"

using namespace eng;

ENG_COMPONENT(LinternaParpadeo) {
  t.field("luzLinterna", &LinternaParpadeo::luzLinterna);
  t.field("tiempoMinimoEntreParpadeos", &LinternaParpadeo::tiempoMinimoEntreParpadeos);
  t.field("tiempoMaximoEntreParpadeos", &LinternaParpadeo::tiempoMaximoEntreParpadeos);
  t.field("duracionMinimaParpadeo", &LinternaParpadeo::duracionMinimaParpadeo);
  t.field("duracionMaximaParpadeo", &LinternaParpadeo::duracionMaximaParpadeo);
  t.field("probabilidadParpadeo", &LinternaParpadeo::probabilidadParpadeo);
  t.field("parpadeosMinimosPorSecuencia", &LinternaParpadeo::parpadeosMinimosPorSecuencia);
  t.field("parpadeosMaximosPorSecuencia", &LinternaParpadeo::parpadeosMaximosPorSecuencia);
  t.field("tiempoMinimoPausaEntreParpadeos", &LinternaParpadeo::tiempoMinimoPausaEntreParpadeos);
  t.field("tiempoMaximoPausaEntreParpadeos", &LinternaParpadeo::tiempoMaximoPausaEntreParpadeos);
  t.field("variarIntensidad", &LinternaParpadeo::variarIntensidad);
  t.field("intensidadMinimaParpadeo", &LinternaParpadeo::intensidadMinimaParpadeo);
  t.field("factorIntensidadMaxima", &LinternaParpadeo::factorIntensidadMaxima);
  t.field("probabilidadDestello", &LinternaParpadeo::probabilidadDestello);
  t.field("audioSource", &LinternaParpadeo::audioSource);
  t.field("sonidoParpadeo", &LinternaParpadeo::sonidoParpadeo);
  t.field("volumenSonido", &LinternaParpadeo::volumenSonido);
  t.field("inicioAleatorioAudio", &LinternaParpadeo::inicioAleatorioAudio);
  t.field("porcentajeMaximoInicio", &LinternaParpadeo::porcentajeMaximoInicio);
  t.field("linternaEncendida", &LinternaParpadeo::linternaEncendida);
  t.op("ToggleLinterna", &LinternaParpadeo::ToggleLinterna);
}

void LinternaParpadeo::onStart() {
  if (!luzLinterna) luzLinterna = getComponent<Light>();
  if (luzLinterna) intensidadActual = luzLinterna->intensity;
  if (!audioSource) audioSource = getComponent<AudioSource>();
  // The source is added here if need be, so that the crackle has somewhere to play.
  if (!audioSource) audioSource = &object().addComponent<AudioSource>();
  audioSource->volume = volumenSonido;
  audioSource->playOnAwake = false;
  audioSource->spatialBlend = 1;
  audioSource->loop = false;
}

// Every showing restarts the one loop. A burst cut off by hiding the torch would leave the
// light dimmed and the next burst would take that as its base, so the base comes back first.
void LinternaParpadeo::onEnable() {
  stopAllRoutines();
  if (estaParapadeando && luzLinterna) luzLinterna->intensity = intensidadActual;
  estaParapadeando = false;
  startRoutine(BucleParpadeo(), "BucleParpadeo");
}

void LinternaParpadeo::onDisable() { stopCrackle(); }

void LinternaParpadeo::stopCrackle() {
  if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}

Routine LinternaParpadeo::BucleParpadeo() {
  for (;;) {
    if (!estaParapadeando) stopCrackle();
    // With the default numbers a draw comes after 1 to 4 seconds and succeeds three times in ten.
    // The loop keeps turning while the torch is off, but starts no burst then.
    co_await Seconds(random_.range(tiempoMinimoEntreParpadeos, tiempoMaximoEntreParpadeos));
    if (linternaEncendida && random_.value() < probabilidadParpadeo) co_await SecuenciaParpadeo();
  }
}

Routine LinternaParpadeo::SecuenciaParpadeo() {
  estaParapadeando = true;
  if (luzLinterna) intensidadActual = luzLinterna->intensity;
  // The base is fixed for the whole burst. Reading the light again between flickers could take a
  // dimmed level for the normal one.
  const float base = intensidadActual;
  const int n = random_.rangeInclusive(parpadeosMinimosPorSecuencia, parpadeosMaximosPorSecuencia);
  for (int i = 0; i < n; ++i) {
    const float duracion = random_.range(duracionMinimaParpadeo, duracionMaximaParpadeo);
    // Drawn even when variarIntensidad is off, so that the setting does not shift the later draws
    // of a seeded run.
    const float r = random_.value();
    if (sonidoParpadeo && audioSource) ReproducirCrepitar();
    // With flashing reduced a flicker that comes too soon after another is only heard.
    if (luzLinterna && world().service<FlashPacer>().mayBegin()) {
      // With the defaults and a base of 2, a draw under 0.1 flares to 2.4 and the rest drop to 0,
      // as long as soften passes the level through unchanged.
      const float level = variarIntensidad ? (r < probabilidadDestello ? factorIntensidadMaxima : intensidadMinimaParpadeo)
                                           : std::max(intensidadMinimaParpadeo, 0.f);
      luzLinterna->intensity = flashing::soften(1, level) * base;
    }
    co_await Seconds(duracion);
    // Restored even when the pacer refused the flicker; the light then simply keeps its base.
    if (luzLinterna) luzLinterna->intensity = base;
    // The pause falls between flickers, so none follows the last.
    if (i < n - 1) co_await Seconds(flashing::atLeastGap(random_.range(tiempoMinimoPausaEntreParpadeos, tiempoMaximoPausaEntreParpadeos)));
  }
  if (audioSource && audioSource->isPlaying()) {
    // Gives the last crackle a tenth of a second more before it is cut.
    co_await Seconds(0.1);
    audioSource->Stop();
  }
  estaParapadeando = false;
}

// Needs both the clip and the source, which SecuenciaParpadeo checks before calling. An earlier
// crackle is stopped first so that two do not overlap.
void LinternaParpadeo::ReproducirCrepitar() {
  stopCrackle();
  const float length = sonidoParpadeo->length();
  if (inicioAleatorioAudio && length > 0.3f) {
    audioSource->clip = sonidoParpadeo;
    // Leaves at least 0.2 s to be heard. With a share of 0.5, a 1 s clip starts no later than 0.5
    // s in, and a 0.35 s clip no later than 0.15 s. Clips of 0.3 s or less are played from the
    // beginning.
    audioSource->setTime(random_.range(0.f, std::min(length * porcentajeMaximoInicio, length - 0.2f)));
    audioSource->volume = volumenSonido;
    audioSource->Play();
  } else {
    audioSource->PlayOneShot(sonidoParpadeo, volumenSonido);
  }
}

void LinternaParpadeo::ToggleLinterna() {
  const bool wasOn = linternaEncendida;
  linternaEncendida = !linternaEncendida;
  if (wasOn) stopCrackle();
  if (!luzLinterna) return;
  luzLinterna->setEnabled(linternaEncendida);
  // The torch may have been switched off in the middle of a dip, so the base is put back.
  if (linternaEncendida) luzLinterna->intensity = intensidadActual;
}
