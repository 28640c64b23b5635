#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace eng {

// The game's sounds, made from recipes rather than recorded. Recipes are read from JSON files
// (an object from clip name to recipe); a clip is synthesised the first time it is asked for
// and kept. Names are lower-case paths such as "sfx/pickup" or "footsteps/tile".
class SoundBank {
 public:
  SoundBank() = default;
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // The bank of the content folder's sounds/ (the folder in use now), read on first use.
  static SoundBank& game();

  // Reads every *.json file of a folder, in name order. A file or recipe that cannot be read
  // is logged as an error, kept in errors() and left out; the rest still load.
  void loadDirectory(const std::string& dir);
  // Reads one file's text; `file` names it in messages.
  void loadText(std::string_view text, const std::string& file);

  std::vector<std::string> names() const;
  const SoundRecipe* recipe(std::string_view name) const;
  // Null for an unknown name.
  std::shared_ptr<AudioClip> clip(std::string_view name);
  // Makes the clips of `wanted` not made yet, several at once on worker threads, so that a
  // scene's sounds are ready before its objects ask for them; names with no recipe are skipped.
  // Each clip comes out sample for sample as clip() would make it.
  void synthesizeEach(const std::vector<std::string>& wanted);
  void synthesizeAll() { synthesizeEach(names()); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void problem(std::string message);

  std::map<std::string, SoundRecipe, std::less<>> recipes_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  std::vector<std::string> errors_;
  mutable std::mutex mutex_;
};

// A clip of the game's bank by name, null when there is none; scene files name clips this way.
std::shared_ptr<AudioClip> findClip(std::string_view name);

// Clip names are paths of lower-case words, digits and underscores, so they are also safe as
// relative file paths.
bool validClipName(std::string_view name);

}  // namespace eng
