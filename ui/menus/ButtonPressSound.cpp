/*
 * Hooks a sound handler onto the buttons found at start; one added later gets no handler here.
 */
#include "ui/menus/ButtonPressSound.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/button.h"

using namespace eng;

ENG_COMPONENT(ButtonPressSound) {
  t.field("clip", &ButtonPressSound::clip);
  t.field("volume", &ButtonPressSound::volume);
}

void ButtonPressSound::onStart() {
  // Without a clip at start no button is hooked, so setting one afterwards stays silent.
  if (!clip) return;
  source_ = getComponent<AudioSource>();
  if (!source_) source_ = &object().addComponent<AudioSource>();
  source_->spatialBlend = 0;
  for (Button* button : object().getComponentsInChildren<Button>(true))
    button->onClick.push_back([this] {
      if (source_) source_->PlayOneShot(clip, volume);
    });
}
