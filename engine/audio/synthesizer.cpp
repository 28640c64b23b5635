/*
 * Computes a clip's samples from its recipe. Each layer adds its events into one shared mono
 * buffer; an event goes from oscillator or noise through filters, formants and drive, then gets
 * short fades. The whole mix then loses its DC offset, is joined end to start if it loops, passes
 * through the reverb and is scaled to its peak, and each of these steps relies on the ones before
 * it. Random numbers come from generators seeded by recipe, layer and event, with no state shared
 * between calls, so clips can be made on several threads at once.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr int kControlBlock = 16;  // samples between envelope and filter updates

// Small, fast and the same on every machine.
class Rng {
 public:
  // A zero state would stay zero through the shifts in next() and give silence for noise, so it is
  // replaced by 1.
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
    if (!s_) s_ = 1;
  }
  uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Keeps the top 24 bits, which a float holds exactly. The result runs from 0 up to
  // 16777215/16777216 and does not reach 1.
  float uniform() { return static_cast<float>(next() >> 8) * (1.f / 16777216.f); }
  float bipolar() { return uniform() * 2.f - 1.f; }

 private:
  uint32_t s_;
};

// Not symmetric in its arguments, and it scatters neighbouring values, so layers 0, 1, 2 of a
// recipe get unrelated random streams.
uint32_t mixSeed(uint32_t a, uint32_t b) {
  uint32_t h = a ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

class Biquad {
 public:
  void set(FilterSpec::Type type, float freq, float q, float rate) {
    // Keeps the frequency below half the sample rate, where the formulas stop making sense: at
    // 44100 Hz the ceiling is 19845 Hz. Pitch variation can push a valid recipe value past it.
    freq = std::clamp(freq, 10.f, rate * 0.45f);
    const float w = kTwoPi * freq / rate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.f * std::max(q, 0.05f));
    float b0, b1, b2;
    switch (type) {
      case FilterSpec::Type::Lowpass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; break;
      case FilterSpec::Type::Highpass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const float a0 = 1 + alpha;
    // Only the coefficients change here. The memory in z1_ and z2_ is kept, so a sweeping filter
    // can be retuned in the middle of an event without starting again from silence.
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
    a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
  }
  float process(float x) {
    const float y = b0_ * x + z1_;
    // Needs the old z2_, so it must come before the line that replaces it.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Smooths the steps of the naive saw and square so high notes do not fold back as whistles.
float polyBlep(float t, float dt) {
  // Just after a step the correction climbs from -1 to 0 over one sample's phase; just before the
  // next it climbs from 0 towards 1. A phase step of 0 enters neither branch, so nothing is
  // divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

// A small room: four damped combs in parallel, then two all-passes (the classic Schroeder
// layout, tuned at 44.1 kHz and scaled to the clip's rate and the room's size).
class Reverb {
 public:
  Reverb(const ReverbSettings& room, int rate) : settings_(room) {
    // Room 0.5 at 44.1 kHz gives scale 1 and the line lengths as listed; room 1 makes them half as
    // long again. Each line keeps at least one sample, as its position is taken modulo its length.
    const float scale = static_cast<float>(rate) / 44100.f * (0.5f + room.room);
    static constexpr std::array<int, 4> kCombs{1116, 1188, 1277, 1356};
    static constexpr std::array<int, 2> kPasses{556, 441};
    for (size_t i = 0; i < kCombs.size(); ++i) combs_[i].line.assign(std::max(1, int(kCombs[i] * scale)), 0.f);
    for (size_t i = 0; i < kPasses.size(); ++i) passes_[i].line.assign(std::max(1, int(kPasses[i] * scale)), 0.f);
    // Runs from 0.7 to 0.98 over the room range of 0 to 1. It must stay below 1 for the tail to
    // die away.
    feedback_ = 0.7f + 0.28f * room.room;
  }
  // The delay lines keep their content between calls. With `write` false the sound fills them but
  // the samples stay as they were.
  void process(std::vector<float>& x, size_t from, size_t to, bool write) {
    for (size_t i = from; i < to; ++i) {
      const float in = x[i] * 0.25f;
      float wet = 0;
      for (Line& c : combs_) {
        float& slot = c.line[c.pos];
        // A one-pole low-pass inside the loop, so the highs fade faster than the lows with each
        // round. The slot is read before it is overwritten, which makes the delay the full length
        // of the line.
        c.state = slot * (1 - settings_.damp) + c.state * settings_.damp;
        wet += slot;
        slot = in + c.state * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
      }
      for (Line& a : passes_) {
        float& slot = a.line[a.pos];
        const float out = slot - wet;
        slot = wet + slot * 0.5f;
        wet = out;
        a.pos = (a.pos + 1) % a.line.size();
      }
      if (write) x[i] += wet * settings_.mix;
    }
  }

 private:
  struct Line {
    std::vector<float> line;
    size_t pos = 0;
    float state = 0;
  };
  ReverbSettings settings_;
  std::array<Line, 4> combs_;
  std::array<Line, 2> passes_;
  float feedback_;
};

// One sounding of a layer: `n` samples, every frequency scaled by `pitch`.
void renderEvent(const LayerSpec& l, int rate, float pitch, float level, Rng rng, float* out, int n) {
  const float invRate = 1.f / static_cast<float>(rate);
  std::vector<float> freq(n), amp(n), buf(n, 0.f);
  for (int b = 0; b < n; b += kControlBlock) {
    const int e = std::min(n, b + kControlBlock);
    const float t0 = b * invRate, t1 = e * invRate;
    // Envelopes are evaluated only at the block's edges, with straight lines between them. That
    // saves a search and a power per sample, and a breakpoint inside a block is smoothed over.
    const float f0 = l.freq.at(t0, true), f1 = l.freq.at(t1, true);
    const float a0 = l.amp.at(t0, false), a1 = l.amp.at(t1, false);
    for (int i = b; i < e; ++i) {
      const float u = static_cast<float>(i - b) / static_cast<float>(e - b);
      freq[i] = (f0 + (f1 - f0) * u) * pitch;
      amp[i] = a0 + (a1 - a0) * u;
    }
  }
  if (l.vibratoDepth > 0)
    for (int i = 0; i < n; ++i) freq[i] *= 1.f + l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * i * invRate);
  // Swings between full level and 1 - depth, starting at full: a depth of 0.4 moves the level
  // between 1 and 0.6.
  if (l.tremoloDepth > 0)
    for (int i = 0; i < n; ++i)
      amp[i] *= 1.f - l.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * l.tremoloRate * i * invRate));

  if (l.wave < Wave::Noise) {
    static const std::vector<Partial> kSingle{Partial{}};
    for (const Partial& p : l.partials.empty() ? kSingle : l.partials) {
      // The factor per sample that brings the level to 1/e, about 37%, after `decay` seconds.
      const float fall = l.decay > 0 ? std::exp(-invRate / (l.decay * p.decayScale)) : 1.f;
      float phase = 0, env = p.gain;
      for (int i = 0; i < n; ++i) {
        // At most half a cycle per sample, so the single subtraction at the end of the loop is
        // enough to keep the phase below 1.
        const float dt = std::min(freq[i] * p.ratio * invRate, 0.5f);
        float s;
        switch (l.wave) {
          case Wave::Sine: s = std::sin(kTwoPi * phase); break;
          case Wave::Triangle: s = 4.f * std::abs(phase - 0.5f) - 1.f; break;
          case Wave::Saw: s = 2.f * phase - 1.f - polyBlep(phase, dt); break;
          default: {
            // The square also steps down in mid-cycle. This is the phase counted from that second
            // step, so that it is smoothed as well.
            float h = phase + 0.5f;
            if (h >= 1.f) h -= 1.f;
            s = (phase < 0.5f ? 1.f : -1.f) + polyBlep(phase, dt) - polyBlep(h, dt);
          }
        }
        buf[i] += s * amp[i] * env;
        env *= fall;
        phase += dt;
        if (phase >= 1.f) phase -= 1.f;
      }
    }
  } else {
    const float fall = l.decay > 0 ? std::exp(-invRate / l.decay) : 1.f;
    float env = 1, b0 = 0, b1 = 0, b2 = 0, brown = 0;
    for (int i = 0; i < n; ++i) {
      const float w = rng.bipolar();
      float s;
      switch (l.wave) {
        case Wave::Noise: s = w; break;
        case Wave::Pink:
          b0 = 0.99765f * b0 + w * 0.0990460f;
          b1 = 0.96300f * b1 + w * 0.2965164f;
          b2 = 0.57000f * b2 + w * 1.0526913f;
          s = (b0 + b1 + b2 + w * 0.1848f) * 0.3f;
          break;
        case Wave::Brown:
          // The division leaks a little of the sum away at each step, which keeps it within -1 to
          // 1 however long the event is.
          brown = (brown + 0.02f * w) / 1.02f;
          s = brown * 3.5f;
          break;
        // A click falls on a sample with probability freq / rate, so 50 at 44100 Hz gives about 50
        // a second on average. Its level is between 0.3 and 1, and the sign comes from w.
        default: s = rng.uniform() < freq[i] * invRate ? (0.3f + 0.7f * rng.uniform()) * (w < 0 ? -1.f : 1.f) : 0.f;
      }
      buf[i] = s * amp[i] * env;
      env *= fall;
    }
  }

  for (const FilterSpec& f : l.filters) {
    Biquad bq;
    bq.set(f.type, f.freq.at(0, true) * pitch, f.q, static_cast<float>(rate));
    for (int b = 0; b < n; b += kControlBlock) {
      // A filter with a fixed frequency keeps the coefficients set before the loop; a moving one
      // is retuned once a block.
      if (!f.freq.constant() && b > 0) bq.set(f.type, f.freq.at(b * invRate, true) * pitch, f.q, static_cast<float>(rate));
      for (int i = b, e = std::min(n, b + kControlBlock); i < e; ++i) buf[i] = bq.process(buf[i]);
    }
  }
  if (!l.formants.empty()) {
    std::vector<Biquad> bands(l.formants.size());
    for (size_t k = 0; k < bands.size(); ++k)
      bands[k].set(FilterSpec::Type::Bandpass, l.formants[k].freq * pitch, l.formants[k].q, static_cast<float>(rate));
    // The bands all hear the same filtered sample, and their sum replaces it, so none of the
    // unfiltered voice remains.
    for (int i = 0; i < n; ++i) {
      float s = 0;
      for (size_t k = 0; k < bands.size(); ++k) s += bands[k].process(buf[i]) * l.formants[k].gain;
      buf[i] = s;
    }
  }
  if (l.drive > 0) {
    // Scales so that an input of 1 still comes out as 1 while quieter parts are raised: with drive
    // 2, an input of 0.5 becomes about 0.79.
    const float norm = 1.f / std::tanh(l.drive);
    for (float& s : buf) s = std::tanh(s * l.drive) * norm;
  }

  // Short ramps at both ends so that no event starts or ends on a click of its own.
  const int in = std::min(n / 4, rate / 1000), fadeOut = std::min(n / 4, rate / 200);
  // The n / 4 limits keep the two ramps from meeting. Below 4 samples both lengths are 0 and the
  // loops do not run, so there is no division by zero.
  for (int i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < fadeOut; ++i) buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  const float g = l.gain * level;
  for (int i = 0; i < n; ++i) out[i] += buf[i] * g;
}

void renderLayer(const LayerSpec& l, int index, const SoundRecipe& r, std::vector<float>& mix) {
  const uint32_t layerSeed = mixSeed(r.seed, static_cast<uint32_t>(index));
  Rng vary(layerSeed);
  const float rate = static_cast<float>(r.sampleRate);
  for (int k = 0; k < l.repeat.count; ++k) {
    float start = l.repeat.scattered ? l.repeat.from + vary.uniform() * (l.repeat.to - l.repeat.from)
                                     : l.at + static_cast<float>(k) * l.repeat.every;
    // Jitter may not move an event before the clip's start. The random draws for time, pitch and
    // level all happen before the test that skips late events, so a skipped one does not shift the
    // variation of those after it.
    start = std::max(0.f, start + l.repeat.jitter * vary.bipolar());
    const float pitch = 1.f + l.repeat.pitch * vary.bipolar();
    const float level = 1.f - l.repeat.gain * vary.uniform();
    const int first = static_cast<int>(start * rate);
    if (first >= static_cast<int>(mix.size())) continue;
    const int room = static_cast<int>(mix.size()) - first;
    const int n = l.length > 0 ? std::min(room, static_cast<int>(l.length * rate)) : room;
    if (n > 0) renderEvent(l, r.sampleRate, pitch, level, Rng(mixSeed(layerSeed, static_cast<uint32_t>(k) + 1)), mix.data() + first, n);
  }
}

}  // namespace

AudioClip synthesize(const SoundRecipe& r) {
  AudioClip clip;
  clip.name = r.name;
  clip.caption = r.caption;
  clip.sampleRate = r.sampleRate;
  clip.channels = 1;
  const int length = std::max(1, static_cast<int>(std::lround(r.length * static_cast<float>(r.sampleRate))));
  // A loop is rendered a little long and its overhang cross-faded into its start, so that the
  // last sample runs on into the first.
  const int overlap = r.loop ? std::min(r.sampleRate / 10, length / 4) : 0;
  // For a 2-second loop at 44.1 kHz this is 88200 samples plus 4410 of overhang, and events may
  // sound into that overhang.
  std::vector<float> mix(static_cast<size_t>(length + overlap), 0.f);
  for (size_t i = 0; i < r.layers.size(); ++i) renderLayer(r.layers[i], static_cast<int>(i), r, mix);

  // Brown noise and drive leave a DC offset that would waste headroom.
  const float pole = std::exp(-kTwoPi * 15.f / static_cast<float>(r.sampleRate));
  // A high-pass at about 15 Hz. It covers the overhang too, so both sides of the cross-fade below
  // have been through it.
  float lastIn = 0, lastOut = 0;
  for (float& s : mix) {
    lastOut = s - lastIn + pole * lastOut;
    lastIn = s;
    s = lastOut;
  }

  if (overlap > 0) {
    for (int i = 0; i < overlap; ++i) {
      const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap) * std::numbers::pi_v<float> * 0.5f;
      // The squares of the two weights add up to 1, which holds the loudness steady between
      // unrelated sounds. The first sample is almost wholly mix[length], the natural successor of
      // the loop's last one.
      mix[i] = mix[i] * std::sin(u) + mix[length + i] * std::cos(u);
    }
    mix.resize(length);
  }

  if (r.reverb.on) {
    Reverb reverb(r.reverb, r.sampleRate);
    // A loop goes through the room twice so that its start already carries the tail of its end.
    if (r.loop) reverb.process(mix, 0, mix.size(), false);
    reverb.process(mix, 0, mix.size(), true);
  }

  // Measured after the reverb, which can raise the level. A silent clip skips the scaling, as
  // there is nothing to divide by.
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  if (peak > 1e-9f)
    for (float& s : mix) s *= r.peak / peak;
  // A loop gets no fade, since that would leave a dip at the seam. Other clips end on exactly 0,
  // even where a reverb tail is cut off.
  if (!r.loop) {
    const int fade = std::min(length / 4, r.sampleRate / 200);
    for (int i = 0; i < fade; ++i) mix[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  clip.samples = std::move(mix);
  return clip;
}

}  // namespace eng
