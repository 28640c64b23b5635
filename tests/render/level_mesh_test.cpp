#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/world.h"
#include "engine/render/batch/static_batch.h"
#include "engine/render/components/level_mesh.h"
#include "engine/render/components/mesh_renderer.h"

using namespace eng;

// A draw takes the lamps nearest its bounds, at most eight: one mesh for a whole level's walls
// would light every wall of it with the same few lamps, wherever they hang.
TEST(LevelMesh, TheGeometryIsMergedPerLightingCellSoEachDrawStaysNearItsLamps) {
  World world;
  world.beginBatch();
  SceneObject& o = world.createObject("Level");
  o.addComponent<LevelMesh>().map = "test_level";  // 20 x 15 m: two by two cells
  world.endBatch();
  std::map<std::string, int> meshes;
  int narrow = 0, all = 0;
  for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
    ++meshes[r->object().name()];
    const Vec3 size = r->mesh->bounds().size();
    narrow += std::max(size.x, size.z) <= 2 * StaticBatch::kLightingCell;
    ++all;
    EXPECT_EQ(r->materials.size(), 1u);
  }
  EXPECT_GE(meshes["LevelFloor"], 4);
  EXPECT_GE(meshes["LevelWalls"], 4);
  EXPECT_GE(meshes["LevelCeiling"], 4);
  EXPECT_EQ(meshes["LevelSteps"] > 0, true) << "the stage";
  // A long wall or slab goes with the cell of its middle; the rest stay within their cell.
  EXPECT_GE(narrow, all * 3 / 4) << narrow << " of " << all;
}
