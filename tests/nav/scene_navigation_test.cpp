#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/scene/scenes.h"

using namespace eng;
namespace fs = std::filesystem;

// A level that loads in the background brings its navigation mesh, built on the loader's
// worker from the level map its geometry names.
TEST(SceneNavigation, ALevelLoadedInTheBackgroundArrivesWithItsMesh) {
  const fs::path content = fs::temp_directory_path() / ("asylum_nav_scene_" + std::to_string(getpid()));
  fs::create_directories(content / "scenes");
  fs::create_directories(content / "maps");
  fs::copy_file(fs::path(ASYLUM_CONTENT_DIR) / "maps" / "test_level.map", content / "maps" / "test_level.map",
                fs::copy_options::overwrite_existing);
  std::ofstream(content / "scenes" / "Ward.json")
      << R"({"objects": [{"name": "Level", "components": [{"type": "LevelGeometry", "map": "test_level"}]}]})";
  setenv("ASYLUM_CONTENT", content.c_str(), 1);

  World world;
  auto op = world.service<Scenes>().loadAsync("Ward");
  for (int i = 0; i < 10000 && !op->isDone(); ++i) {
    world.step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(op->isDone());
  Navigation& nav = world.service<Navigation>();
  ASSERT_TRUE(nav.mesh());
  // From the ward where the player wakes, through its doorway and down the corridor, to the way out.
  NavPath path;
  EXPECT_EQ(nav.calculatePath({1.5f, 0, 1.5f}, {16.5f, 0, 12.5f}, path), NavPathStatus::Complete);

  world.service<Scenes>().load("Ward");
  world.step(1.0 / 60);
  EXPECT_TRUE(nav.mesh()) << "a plain load builds it too";
  unsetenv("ASYLUM_CONTENT");
  fs::remove_all(content);
}
