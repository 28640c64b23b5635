#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A value that changes over an event's life: breakpoints (seconds from the event's start,
// value), held flat before the first and after the last. Frequencies move geometrically
// between breakpoints, everything else linearly.
struct Envelope {
  std::vector<std::pair<float, float>> points;
  bool constant() const { return points.size() <= 1; }
  float at(float t, bool geometric) const;
};

enum class Wave { Sine, Triangle, Saw, Square, Noise, Pink, Brown, Dust };

struct FilterSpec {
  enum class Type { Lowpass, Highpass, Bandpass };
  Type type = Type::Lowpass;
  Envelope freq;
  float q = 0.707f;
};

// A band of a voice: centre, sharpness, level. A set of them in parallel makes a vowel.
struct Formant {
  float freq = 500, q = 5, gain = 1;
};

// An oscillator at freq x ratio; its decay time is the layer's times decayScale.
struct Partial {
  float ratio = 1, gain = 1, decayScale = 1;
};

// When a layer sounds: once at `at`, `count` times `every` seconds apart, or `count` times at
// random moments between `from` and `to`. Each repeat may wander in time, pitch and level.
struct Repeat {
  int count = 1;
  float every = 0;
  bool scattered = false;
  float from = 0, to = 0;
  float jitter = 0;  // seconds
  float pitch = 0;   // fraction of the frequencies
  float gain = 0;    // fraction of the level
};

struct LayerSpec {
  Wave wave = Wave::Sine;
  float at = 0;
  float length = -1;  // seconds of each event; -1: to the end of the clip
  Envelope freq;      // Hz; for dust, clicks per second
  Envelope amp;
  float decay = 0;    // seconds of an exponential fall applied over amp; 0: none
  std::vector<Partial> partials;
  float vibratoRate = 0, vibratoDepth = 0;
  float tremoloRate = 0, tremoloDepth = 0;
  std::vector<FilterSpec> filters;  // in series
  std::vector<Formant> formants;    // in parallel, after the filters
  float drive = 0;                  // soft clipping
  float gain = 1;
  Repeat repeat;
};

struct ReverbSettings {
  bool on = false;
  float room = 0.5f, damp = 0.5f, mix = 0.25f;
};

// How to make one clip. See content/sounds/README.md for the file format.
struct SoundRecipe {
  std::string name;
  std::string caption;  // given to the clip (AudioClip::caption)
  float length = 1;
  int sampleRate = 44100;
  uint32_t seed = 1;
  bool loop = false;   // the clip repeats without a seam
  float peak = 0.8f;   // the clip is scaled so that its loudest sample is this
  ReverbSettings reverb;
  std::vector<LayerSpec> layers;
};

// Reads one recipe; an empty string on success, else what is wrong and where ("layers[2].wave:
// unknown wave \"sinus\"").
// What making a clip costs, in seconds of sound computed at 44.1 kHz: each layer's sounding time,
// times its repeats and its partials, formants and filters, and more at a higher rate. A recipe
// inside every single limit could otherwise take half an hour to make.
double recipeWork(const SoundRecipe& r);
inline constexpr double kMaxRecipeWork = 600;
// A caption is a few words on one line of the screen.
inline constexpr size_t kMaxCaptionLength = 60;

std::string parseRecipe(const nlohmann::json& j, const std::string& name, SoundRecipe& out);

}  // namespace eng
