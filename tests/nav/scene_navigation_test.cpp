#include <gtest/gtest.h>

#include "engine/core/content.h"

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
  fs::copy_file(fs::path(contentDir()) / "maps" / "level_1.map", content / "maps" / "level_1.map",
                fs::copy_options::overwrite_existing);
  std::ofstream(content / "scenes" / "Ward.json")
      << R"({"objects": [{"name": "Level", "components": [{"type": "LevelGeometry", "map": "level_1"},
            {"type": "LevelMarkers", "map": "level_1", "placements": [{"marker": "bed", "prefab": "Bed"}]}]}],
          "templates": {"Bed": {"name": "Bed", "components": [{"type": "BoxCollider", "center": [0, 0.375, 0], "size": [0.95, 0.75, 2]}]}}})";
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
  // From the cell where the player wakes, through its doorway and down the corridors, to the way
  // out; and from the office up the hidden stair to the second floor.
  NavPath path;
  EXPECT_EQ(nav.calculatePath({3.5f, 0, 6.5f}, {51.5f, 0, 23.5f}, path), NavPathStatus::Complete);
  EXPECT_EQ(nav.calculatePath({45.5f, 0, 5.5f}, {53.5f, 3.6f, 14.5f}, path), NavPathStatus::Complete);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().y, 3.6f, 0.3f);
  // The beds the markers place are in the way: no floor under the one in the player's cell.
  EXPECT_TRUE(nav.samplePosition({3.5f, 0, 6.5f}, 0.2f));
  EXPECT_FALSE(nav.samplePosition({2.5f, 0, 3.5f}, 0.2f));

  world.service<Scenes>().load("Ward");
  world.step(1.0 / 60);
  EXPECT_TRUE(nav.mesh()) << "a plain load builds it too";
  unsetenv("ASYLUM_CONTENT");
  fs::remove_all(content);
}
