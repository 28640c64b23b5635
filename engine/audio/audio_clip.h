#pragma once
#include <string>
#include <vector>

namespace eng {

// A sound in memory: float samples in -1..1, interleaved when there is more than one channel.
struct AudioClip {
  std::string name;
  // What a caption says of it for a player who cannot hear it ("a door slams"); empty: nothing.
  std::string caption;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;

  int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.f; }
};

}  // namespace eng
