/*
 * Writes the game's sound bank to a directory and turns the outcome into an exit code; a negative
 * count is a failure, while an error beside a valid count is printed along with the count.
 */
#include "app/export_sounds.h"

#include <fmt/format.h>

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/audio/wav.h"

int exportSoundsCommand(const std::string& dir) {
  eng::SoundBank& bank = eng::SoundBank::game();
  std::string error;
  const int written = eng::exportBank(bank, dir, error);
  if (written < 0) {
    fmt::print(stderr, "export-sounds: {}\n", eng::log::printable(error));
    return 1;
  }
  if (!error.empty()) fmt::print(stderr, "export-sounds: {}\n", eng::log::printable(error));
  fmt::print("export-sounds: wrote {} sounds to {}\n", written, dir);
  // Errors held by the bank itself also make the exit code 1.
  return bank.errors().empty() && error.empty() ? 0 : 1;
}
