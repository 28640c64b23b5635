/*
 * Turns clips into WAV files, singly or a whole bank at a time. writeWav builds the complete file
 * in memory, header before samples, and hands it to the stream in one write. exportBank makes the
 * folders each name needs, calls writeWav for the clip and gathers the reasons for failures as it
 * goes on.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/sound_bank.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// Low byte first, as RIFF requires, whatever the machine's own byte order: 0x1234 is stored as 34
// 12.
void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const std::string& path, const AudioClip& clip, std::string& error) {
  const uint16_t channels = static_cast<uint16_t>(std::max(clip.channels, 1));
  const uint32_t rate = static_cast<uint32_t>(std::max(clip.sampleRate, 1));
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field, so the 44-byte header less its first 8 bytes, plus the data:
  // 100 samples give 236.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // integer PCM
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * channels * 2);
  put16(out, static_cast<uint16_t>(channels * 2));
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  // Clamping comes before scaling because a louder sample would not fit 16 bits. 1 becomes 32767
  // and -1 becomes -32767.
  for (float s : clip.samples) put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f))));

  // Cleared so that a reason left by some earlier call is not reported as this one's.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Closing flushes what is still buffered, so a disk that fills up at the end is seen by the
  // check below.
  if (file) file.close();
  if (!file) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

int exportBank(SoundBank& bank, const std::string& dir, std::string& error) {
  std::error_code ec;
  if (dir.empty()) {
    error = "no folder given";
    return -1;
  }
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    error = dir + " is not a folder";
    return -1;
  }
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot make the folder " + dir + ": " + ec.message();
    return -1;
  }
  // One clip that cannot be written does not stop the others.
  int written = 0;
  auto failed = [&](const std::string& why) { error += (error.empty() ? "" : "\n") + why; };
  for (const std::string& name : bank.names()) {
    // Bank names are checked when they are read, so they cannot climb out of `dir`.
    const fs::path path = fs::path(dir) / (name + ".wav");
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      failed("cannot make the folder " + path.parent_path().string() + ": " + ec.message());
      continue;
    }
    std::string why;
    if (writeWav(path.string(), *bank.clip(name), why)) ++written;
    else failed(why);
  }
  return written;
}

}  // namespace eng
