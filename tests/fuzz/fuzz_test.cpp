// The loaders fed broken, extreme and hostile variants of the shipped content. A short seeded
// run is part of the suite; tools/fuzz-loaders runs a long one (ASYLUM_FUZZ_RUNS inputs per
// loader, ASYLUM_FUZZ_SEED). Before each input is tried it is written to
// $ASYLUM_FUZZ_LAST/<loader>.input, so that an input that crashes is kept, and the slowest so
// far to <loader>.slowest; a long run says how far it has come every 10,000 inputs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/level/level_map.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/mutator.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

long envNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::vector<std::string> seedsIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(contentPath(folder)))
    if (e.path().extension() == extension) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out.push_back(s.str());
  }
  return out;
}

// Runs `target` on the seeds themselves (`seed` true: the shipped content, which must load
// cleanly) and then on mutated ones, and says how it went: inputs, the slowest one.
void run(const std::string& loader, std::vector<std::string> seeds,
         const std::function<void(const std::string&, bool seed)>& target) {
  const long runs = envNumber("ASYLUM_FUZZ_RUNS", 300);
  const auto seed = static_cast<uint32_t>(envNumber("ASYLUM_FUZZ_SEED", 1));
  const char* last = std::getenv("ASYLUM_FUZZ_LAST");
  fuzz::Mutator mutator(seed, std::move(seeds));
  LogCapture quiet;  // the loaders' messages are the point, not the output
  double slowest = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < runs; ++i) {
    const bool seed = i < static_cast<long>(mutator.seeds().size());
    const std::string input = seed ? mutator.seeds()[i] : mutator.next();
    if (last) std::ofstream(fs::path(last) / (loader + ".input"), std::ios::binary | std::ios::trunc) << input;
    const auto t0 = std::chrono::steady_clock::now();
    target(input, seed);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (took > slowest) {
      slowest = took;
      if (last) std::ofstream(fs::path(last) / (loader + ".slowest"), std::ios::binary | std::ios::trunc) << input;
    }
    if (i % 1000 == 999) quiet.clear();
    if (i % 10000 == 9999) {
      const double sofar = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("fuzz %s: %ld inputs (seed %u) in %.1f s, slowest %.3f s\n", loader.c_str(), i + 1, seed, sofar, slowest);
      std::fflush(stdout);
    }
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("fuzz %s: %ld inputs (seed %u) in %.1f s, slowest %.3f s, done\n", loader.c_str(), runs, seed, total, slowest);
}

}  // namespace

TEST(Fuzz, SceneLoader) {
  // Named inside the scenes folder, so that a "base" finds the shipped scenes.
  const std::string file = contentPath("scenes/Fuzzed.json");
  run("scene", seedsIn("scenes", ".json"), [&](const std::string& text, bool seed) {
    std::string error;
    auto doc = parseSceneText(text, file, error);
    EXPECT_TRUE(doc || !seed) << error;
    if (!doc) return;
    World world;
    const SceneBuildReport built = buildScene(world, doc, false);
    const SceneBuildReport templates = checkTemplates(doc);
    if (seed) {
      EXPECT_TRUE(built.ok()) << built.errors.front();
      EXPECT_TRUE(templates.ok()) << templates.errors.front();
    }
  });
}

TEST(Fuzz, LevelMapReader) {
  run("map", seedsIn("maps", ".map"), [](const std::string& text, bool seed) {
    const auto map = parseLevelMap(text, "maps/fuzzed.map");
    if (seed) {
      EXPECT_TRUE(map.ok()) << map.error.text();
    }
  });
}

TEST(Fuzz, SoundRecipes) {
  run("sound", seedsIn("sounds", ".json"), [](const std::string& text, bool seed) {
    SoundBank bank;
    bank.loadText(text, "fuzzed.json");
    if (seed) {
      EXPECT_TRUE(bank.errors().empty()) << bank.errors().front();
      EXPECT_FALSE(bank.names().empty());
    }
    // Making a clip is the costly part: the small ones are made, as the game would.
    for (const std::string& name : bank.names())
      if (const SoundRecipe* r = bank.recipe(name); r && recipeWork(*r) < 2) synthesize(*r);
  });
}

TEST(Fuzz, SettingsStore) {
  const fs::path dir = fs::temp_directory_path() / ("asylum_fuzz_settings_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "settings.json";
  const std::vector<std::string> seeds = {
      R"({"floats": {"MouseSensitivity": 50.0, "ScaledSensitivity": 0.5}, "ints": {"FPSLimit": 60, "FogEnabled": 1, "GraphicsQualityLevel": 2}, "strings": {}})",
      R"({"ints": {}, "floats": {}, "strings": {"Name": "x"}})"};
  long n = 0;
  run("settings", seeds, [&](const std::string& text, bool) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(file, std::ios::binary) << text;
    Settings s(file);
    s.getFloat("MouseSensitivity");
    s.getInt("FPSLimit");
    s.setInt("FPSLimit", 30);
    if (++n % 50 == 0) {  // each save reaches the disk: now and then is enough
      s.save();
      EXPECT_EQ(Settings(file).getInt("FPSLimit", -1), 30) << "what was saved reads back, whatever the file held before";
    }
  });
  fs::remove_all(dir);
}
