/*
 * Checks the bank that turns JSON sound recipes into clips, and the synthesizer behind it. Some
 * tests go through the shared game bank, loaded from the content folder, and hold its clips to
 * limits of length, loudness and captions; others fill a bank of their own from text written in
 * the test, so that the expected result is known exactly. A recipe is checked as it is loaded, and
 * a bad one is logged, added to the error list and left out, while a clip is made from its recipe
 * and then kept. Comparisons of samples are exact, as the same recipe must give the same sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/audio/sound_bank.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/content.h"
#include "engine/core/log.h"

using namespace eng;

namespace {

// RMS over the samples from `from` up to but not including `to`, which is cut to the end of the
// clip; an empty range gives 0.
float rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? float(std::sqrt(sum / double(to - from))) : 0.f;
}

// The names every part of the game asks for; each must exist in the bank.
const char* kNeeded[] = {
    "sfx/refused", "sfx/heal", "sfx/flashlight_switch", "sfx/slot_select", "sfx/menu_open", "sfx/door_locked",
    "sfx/door1_open", "sfx/door1_close", "sfx/door2_open", "sfx/door2_close", "sfx/pickup", "sfx/hurt",
    "sfx/scream", "sfx/lock_open", "sfx/mechanism", "sfx/game_over", "sfx/death", "sfx/doctor_kill",
    "footsteps/tile", "footsteps/wood", "footsteps/concrete", "footsteps/metal", "footsteps/carpet",
    "hammer/steps", "hammer/blow", "hammer/sleep", "hammer/wake",
    "spider/hiss", "spider/steps", "spider/bite", "spider/jump", "spider/drop",
    "melee/idle", "melee/attack", "effects/static", "effects/flashlight_crackle", "world/clock_hand",
    "ambience/level", "ambience/nightmare"};

}  // namespace

TEST(SoundBank, GameBankLoadsCleanlyAndHoldsEveryNeededClip) {
  SoundBank& bank = SoundBank::game();
  // The message after the check is only evaluated when it fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(bank.errors().empty()) << bank.errors().front();
  for (const char* name : kNeeded) EXPECT_NE(bank.recipe(name), nullptr) << name;
  // The pointers are compared, not the samples: findClip must hand out the very clip the game bank
  // keeps.
  EXPECT_EQ(findClip("sfx/pickup"), bank.clip("sfx/pickup"));
  EXPECT_EQ(findClip("sfx/no_such_sound"), nullptr);
}

TEST(SoundBank, TheGameBankFollowsTheContentFolder) {
  // Without this, an empty bank from the start would make the emptiness checked below prove
  // nothing.
  ASSERT_NE(SoundBank::game().recipe("sfx/refused"), nullptr);
  const std::filesystem::path elsewhere =
      std::filesystem::temp_directory_path() / ("asylum_other_content_" + std::to_string(getpid()));
  std::filesystem::create_directories(elsewhere / "sounds");
  // Valid JSON with no recipes in it, so the folder exists and can be read but yields no names.
  std::ofstream(elsewhere / "sounds" / "few.json") << "{}";
  setenv("ASYLUM_CONTENT", elsewhere.c_str(), 1);
  // The bank is asked for anew after each change of the variable, since it is the call to game()
  // that has to notice the other folder.
  EXPECT_TRUE(SoundBank::game().names().empty()) << "a folder without sounds has none";
  unsetenv("ASYLUM_CONTENT");
  std::filesystem::remove_all(elsewhere);
  EXPECT_NE(SoundBank::game().recipe("sfx/refused"), nullptr) << "and the game's own folder has them all again";
  EXPECT_NE(findClip("sfx/refused"), nullptr);
}

TEST(SoundBank, EveryClipIsAudibleOfSensibleLengthAndWithinRange) {
  SoundBank& bank = SoundBank::game();
  for (const std::string& name : bank.names()) {
    SCOPED_TRACE(name);
    auto clip = bank.clip(name);
    ASSERT_TRUE(clip);
    const SoundRecipe& r = *bank.recipe(name);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length(), r.length, 1e-3);
    // A loop has to last at least half a second, a one-shot a tenth.
    EXPECT_GE(clip->length(), r.loop ? 0.5f : 0.1f);
    EXPECT_LE(clip->length(), 10.f);
    // Compared by absolute value, so a clip whose largest swing is negative is measured rightly.
    const float peak = std::abs(*std::max_element(clip->samples.begin(), clip->samples.end(),
                                                  [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, r.peak, 0.02f);
    // Catches a clip that reaches its peak in one stray sample and is next to silent otherwise.
    EXPECT_GT(rms(clip->samples), 0.02f * r.peak);
    EXPECT_TRUE(std::all_of(clip->samples.begin(), clip->samples.end(), [](float s) { return std::isfinite(s); }));
    if (!r.loop) {
      EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << "a one-shot ends on silence";
    }
  }
}

TEST(SoundBank, LoopsJoinWithoutAClick) {
  SoundBank& bank = SoundBank::game();
  for (const std::string& name : bank.names()) {
    if (!bank.recipe(name)->loop) continue;
    SCOPED_TRACE(name);
    const auto& s = bank.clip(name)->samples;
    // The step from the last sample to the first should look like any other step of the clip.
    double steps = 0;
    for (size_t i = 1; i < s.size(); ++i) steps += std::abs(s[i] - s[i - 1]);
    const double typical = steps / double(s.size() - 1);
    // The seam may be 8 times the average step, plus 0.01 so that very quiet loops are not held to
    // almost nothing. With an average step of 0.005 the limit is 8 * 0.005 + 0.01 = 0.05.
    EXPECT_LT(std::abs(s.front() - s.back()), 8 * typical + 0.01);
  }
}

TEST(SoundBank, SynthesisIsDeterministicAndSeedsDiffer) {
  const SoundRecipe* r = SoundBank::game().recipe("footsteps/concrete");
  ASSERT_TRUE(r);
  const AudioClip a = synthesize(*r), b = synthesize(*r);
  EXPECT_EQ(a.samples, b.samples);
  SoundRecipe other = *r;
  // Only the seed changes, so the recipe used here must be one whose sound depends on it.
  other.seed += 1;
  EXPECT_NE(synthesize(other).samples, a.samples);
}

// Made several at once for a scene, each clip is the one made alone; a clip already handed
// out is kept, and names with no recipe are passed over.
TEST(SoundBank, ClipsMadeTogetherAreTheClipsMadeAlone) {
  // A bank of its own begins with no clips made, while the shared one may hold some from earlier
  // tests.
  SoundBank bank;
  bank.loadDirectory(contentPath("sounds"));
  const std::vector<std::string> names = bank.names();
  ASSERT_GT(names.size(), 8u);
  const std::vector<std::string> some(names.begin(), names.begin() + 8);
  // Made before the batch, so that the pointer comparison below shows the batch did not replace
  // it.
  const std::shared_ptr<AudioClip> first = bank.clip(some.front());
  std::vector<std::string> wanted = some;
  wanted.push_back("no/such_sound");
  wanted.push_back(some.back());  // twice
  bank.synthesizeEach(wanted);
  EXPECT_EQ(bank.clip(some.front()), first);
  EXPECT_EQ(bank.clip("no/such_sound"), nullptr);
  for (const std::string& name : some) {
    SCOPED_TRACE(name);
    // Compared with a fresh synthesis from the recipe, so a clip that picked up anything from its
    // neighbours in the batch would differ.
    EXPECT_EQ(bank.clip(name)->samples, synthesize(*bank.recipe(name)).samples);
  }
}

TEST(SoundBank, BrokenFilesAndRecipesAreReportedAndSkipped) {
  LogCapture log;
  SoundBank bank;
  bank.loadText(R"({
    "good/one": {"length": 0.2, "layers": [{"wave": "sine", "freq": 440}]},
    "bad/wave": {"length": 0.2, "layers": [{"wave": "sinus"}]},
    "bad/field": {"length": 0.2, "layers": [{"wave": "noise", "fliter": {"freq": 100}}]},
    "bad/range": {"length": 0.2, "peak": 3, "layers": [{"wave": "noise"}]},
    "bad/times": {"length": 0.2, "layers": [{"wave": "sine", "freq": [[0.1, 100], [0.05, 200]]}]},
    "../escape": {"length": 0.2, "layers": [{"wave": "sine"}]},
    "bad/nolayers": {"length": 0.2},
    "bad/work": {"length": 120, "layers": [{"wave": "noise", "repeat": {"count": 10000, "every": 0.01}}]},
    "bad/rate": {"length": 100, "rate": 96000, "layers": [{"wave": "noise", "repeat": {"count": 5, "every": 1}}]},
    "bad/caption": {"length": 0.2, "caption": 3, "layers": [{"wave": "sine"}]},
    "bad/markup": {"length": 0.2, "caption": "a <b>loud</b> bang", "layers": [{"wave": "sine"}]}
  })", "test.json");
  bank.loadText("{ not json", "broken.json");
  // The number is too large for a double, and the whole file is refused for it.
  bank.loadText(R"({"huge/one": {"length": 1e999, "layers": [{"wave": "sine"}]}})", "huge.json");
  bank.loadText(R"({"good/two": {"length": 0.2, "layers": [{"wave": "sine"}]}})", "after.json");
  EXPECT_EQ(bank.names(), (std::vector<std::string>{"good/one", "good/two"})) << "a broken file silences none after it";
  // Ten recipes of test.json, each with one error, and one error for each of the two files that
  // cannot be parsed.
  ASSERT_EQ(bank.errors().size(), 12u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "test.json: bad/wave.layers[0].wave: unknown wave \"sinus\""));
  // A misspelled field is an error rather than being passed over, since the layer would otherwise
  // play without its filter.
  EXPECT_TRUE(log.contains("bad/field.layers[0]: unknown field \"fliter\""));
  EXPECT_TRUE(log.contains("bad/range.peak: 3 is outside"));
  // The index counts from 0: the second point, at 0.05 s, comes before the first, at 0.1 s.
  EXPECT_TRUE(log.contains("bad/times.layers[0].freq[1]: times must not go back"));
  EXPECT_TRUE(log.contains("\"../escape\" is not a clip name"));
  EXPECT_TRUE(log.contains("bad/nolayers: needs a list of \"layers\""));
  EXPECT_TRUE(log.contains("broken.json: not valid JSON"));
  EXPECT_TRUE(log.contains("huge.json: not valid JSON"));
  EXPECT_TRUE(log.contains("bad/caption.caption: expected a string, found a number"));
  EXPECT_TRUE(log.contains("bad/markup.caption: must be one line of at most 60 characters, without markup"));
  // The work is the length times the repeats, 120 * 10000 = 1200000 s, and is refused before any
  // sound is made.
  EXPECT_TRUE(log.contains("bad/work: would take 1200000 seconds of sound to make, more than the 600"));
  // 100 s five times over is 500 s, which alone would pass the limit of 600; scaled by 96000 /
  // 44100 it becomes 1088 s.
  EXPECT_TRUE(log.contains("bad/rate: would take 1088 seconds")) << "twice the samples a second, twice the work";
  EXPECT_EQ(bank.clip("bad/wave"), nullptr);
}

// The sounds a player must notice, captioned for those who cannot hear them; the rest are not.
TEST(SoundBank, TheCuesThatMatterHaveCaptions) {
  SoundBank bank;
  bank.loadText(R"({"t/slam": {"length": 0.2, "caption": "a door slams", "layers": [{"wave": "noise"}]}})", "t.json");
  // The caption is written in the recipe and has to reach the clip made from it.
  EXPECT_EQ(bank.clip("t/slam")->caption, "a door slams");
  for (const char* name : {"sfx/door1_close", "sfx/door1_open", "sfx/door2_close", "sfx/door2_open", "sfx/scream",
                           "doctor/voice", "doctor/breathing", "hammer/steps", "hammer/growl", "spider/hiss",
                           "melee/idle", "effects/static", "world/short_circuit_buzz"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SoundBank::game().recipe(name)->caption.empty());
  }
  for (const char* name : {"footsteps/tile", "sfx/slot_select", "ui/press", "ambience/level"})
    EXPECT_TRUE(SoundBank::game().recipe(name)->caption.empty()) << name;
}

TEST(SoundBank, MissingFolderIsReported) {
  LogCapture log;
  SoundBank bank;
  bank.loadDirectory("/nonexistent/sounds");
  EXPECT_TRUE(bank.names().empty());
  // A missing folder gives a logged error and an empty bank, not an exception.
  EXPECT_TRUE(log.contains(LogLevel::Error, "no sound recipes in /nonexistent/sounds"));
}

TEST(ClipNames, OnlyPlainRelativePaths) {
  for (const char* ok : {"sfx/pickup", "a", "footsteps/tile_2", "a/b/c"}) EXPECT_TRUE(validClipName(ok)) << ok;
  // The refused names include empty ones, empty parts between slashes, dots, capitals, spaces and
  // backslashes.
  for (const char* bad : {"", "/abs", "a//b", "a/", "../x", "A/b", "a b", "a\\b", "a/./b"}) EXPECT_FALSE(validClipName(bad)) << bad;
}

TEST(Synthesizer, LayersLandWhereTheRecipeSays) {
  SoundBank bank;
  bank.loadText(R"({"t/beeps": {"length": 1.0, "layers": [
      {"wave": "sine", "at": 0.5, "freq": 1000, "length": 0.1},
      {"wave": "noise", "at": 0.1, "length": 0.05, "repeat": {"count": 2, "every": 0.2}}]}})", "t.json");
  auto clip = bank.clip("t/beeps");
  ASSERT_TRUE(clip);
  const auto& s = clip->samples;
  // Turns seconds into sample positions at 44100 a second, the rate a recipe gets when it names
  // none.
  auto at = [&](float t0, float t1) { return rms(s, size_t(t0 * 44100), size_t(t1 * 44100)); };
  // The tone lasts from 0.5 to 0.6 s and the bursts from 0.1 to 0.15 s and 0.3 to 0.35 s. The loud
  // windows lie 10 ms inside these, clear of any fade at the edges, and the silent ones lie
  // outside them.
  EXPECT_GT(at(0.51, 0.59), 0.1f);   // the tone
  EXPECT_GT(at(0.11, 0.14), 0.1f);   // the first burst
  EXPECT_GT(at(0.31, 0.34), 0.1f);   // its repeat
  EXPECT_LT(at(0.0, 0.09), 1e-3f);
  EXPECT_LT(at(0.17, 0.29), 1e-3f);
  EXPECT_LT(at(0.62, 1.0), 1e-3f);
  // A 1 kHz tone crosses zero about 2000 times a second.
  int crossings = 0;
  for (size_t i = size_t(0.51 * 44100); i < size_t(0.59 * 44100); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  // The window is 0.08 s long, and 0.08 * 2000 = 160.
  EXPECT_NEAR(crossings, 160, 4);
}
