#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace eng {

// Makes a mono clip from a recipe. The same recipe always gives the same samples.
AudioClip synthesize(const SoundRecipe& recipe);

}  // namespace eng
