#pragma once
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

class SoundBank;

// 16-bit PCM WAV. False and the reason when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip, std::string& error);

// Writes every clip of the bank as DIR/<name>.wav, a name's '/' making subfolders. Returns the
// number written, or -1 and the reason when the folder cannot be made; a clip that cannot be
// written is skipped and its reason added to `error`, one line each.
int exportBank(SoundBank& bank, const std::string& dir, std::string& error);

}  // namespace eng
