/*
 * Switches two flashlight objects from two buttons that share one state. linternaActiva tells
 * whether one is lit and esLinternaUV which one; the second has meaning only while the first is
 * true, as putting the UV light out leaves it set. A press lights its own flashlight, swaps it for
 * the other, or puts it out.
 */
#include "effects/ControladorLinternas.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "game/AudioPlayer.h"
#include "game/SoundClips.h"

using namespace eng;

ENG_COMPONENT(ControladorLinternas) {
  t.field("linternaNormal", &ControladorLinternas::linternaNormal);
  t.field("linternaUV", &ControladorLinternas::linternaUV);
  t.op("BotonLinteraNormal", &ControladorLinternas::BotonLinteraNormal);
  t.op("BotonLinternaUV", &ControladorLinternas::BotonLinternaUV);
}

void ControladorLinternas::onStart() {
  if (SceneObject* sfx = world().find("AudioSFX")) audioplayer = sfx->getComponent<AudioPlayer>();
  // Both objects are hidden whatever the scene had, so that they agree with the cleared flags.
  show(linternaNormal, false);
  show(linternaUV, false);
  linternaActiva = esLinternaUV = false;
}

// An unset flashlight is skipped, while the buttons still change the state and play the sound.
void ControladorLinternas::show(const Ref<SceneObject>& linterna, bool shown) {
  if (linterna) linterna->setActive(shown);
}

void ControladorLinternas::BotonLinteraNormal() {
  if (!linternaActiva) {
    show(linternaNormal, true);
    linternaActiva = true;
    esLinternaUV = false;
  } else if (esLinternaUV) {
    show(linternaUV, false);
    show(linternaNormal, true);
    esLinternaUV = false;
  } else {
    show(linternaNormal, false);
    linternaActiva = false;
  }
  if (audioplayer) audioplayer->PlayAudioByIndex(sfx::FlashlightSwitch);
}

void ControladorLinternas::BotonLinternaUV() {
  if (!linternaActiva) {
    show(linternaUV, true);
    linternaActiva = esLinternaUV = true;
  } else if (esLinternaUV) {
    show(linternaUV, false);
    linternaActiva = false;
  } else {
    show(linternaNormal, false);
    show(linternaUV, true);
    esLinternaUV = true;
  }
  if (audioplayer) audioplayer->PlayAudioByIndex(sfx::FlashlightSwitch);
}
