// What the sound module costs: making the whole bank from its recipes, and OpenAL mixing 32
// placed, looping sources (10 ms of audio per iteration; the budget is 1 ms of it).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synthesizer.h"

using namespace eng;

static void SynthesiseWholeBank(benchmark::State& state) {
  SoundBank& bank = SoundBank::game();
  const auto names = bank.names();
  double seconds = 0;
  for (auto _ : state) {
    // Started again on each pass, so the counter gives the audio of one bank and not the sum over
    // all iterations.
    seconds = 0;
    for (const std::string& n : names) {
      AudioClip clip = synthesize(*bank.recipe(n));
      seconds += clip.length();
      // Keeps the compiler from dropping the synthesis, whose samples nobody reads.
      benchmark::DoNotOptimize(clip.samples.data());
    }
  }
  state.counters["clips"] = double(names.size());
  state.counters["audio_s"] = seconds;
}
BENCHMARK(SynthesiseWholeBank)->Unit(benchmark::kMillisecond);

static void Mix32PlacedSources(benchmark::State& state) {
  // A hundredth of a second: 441 frames, which is the 10 ms one iteration mixes.
  constexpr int kRate = 44100, kFrames = kRate / 100;
  std::string error;
  auto al = LoopbackBackend::open(kRate, error);
  if (!al) {
    state.SkipWithError(error.c_str());
    return;
  }
  const char* loops[] = {"footsteps/tile", "footsteps/wood", "hammer/steps", "melee/idle",
                         "effects/static", "world/clock_hand", "ambience/level", "footsteps/metal"};
  std::vector<VoiceId> voices;
  for (int i = 0; i < 32; ++i) {
    const VoiceId v = al->createVoice();
    // Eight clips shared by 32 voices, so each plays on four of them.
    al->setClip(v, findClip(loops[i % 8]));
    VoiceSettings s;
    s.loop = true;
    s.spatialBlend = 1;
    s.maxDistance = 30;
    // Pitches run from 0.80 to 1.42, so voices that share a clip still play at different rates.
    s.pitch = 0.8f + 0.02f * float(i);
    al->configure(v, s);
    al->play(v);
    voices.push_back(v);
  }
  // Two floats for each frame, 882 in all.
  std::vector<float> out(kFrames * 2);
  int frame = 0;
  for (auto _ : state) {
    // Each source circles the listener, as enemies and props move past the player.
    for (size_t i = 0; i < voices.size(); ++i) {
      // The angle grows by 0.01 radians an iteration and neighbours sit 0.2 apart. The radius runs
      // from 2 to 6, well inside the maximum distance of 30.
      const float a = 0.01f * float(frame) + 0.2f * float(i);
      al->setPosition(voices[i], {std::cos(a) * (2.f + float(i % 5)), 0.5f, std::sin(a) * (2.f + float(i % 5))});
    }
    // Advanced by the same 10 ms that is rendered next, after the new positions are set.
    al->update(0.01f);
    al->renderInto(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
    ++frame;
  }
  state.counters["sources"] = double(al->sourcesInUse());
  state.counters["audio_ms_per_iter"] = 10;
}
BENCHMARK(Mix32PlacedSources)->Unit(benchmark::kMicrosecond);

