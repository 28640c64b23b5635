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

// A wall's picture is laid from where the wall stands: a point of the level takes the same
// texture coordinate whichever box it lies on, so the pattern runs on across the joints and two
// walls never start it at the same place.
TEST(LevelMesh, TheTextureIsLaidFromTheWorldSoItRunsOnAcrossTheBoxes) {
  World world;
  world.beginBatch();
  SceneObject& o = world.createObject("Level");
  auto& level = o.addComponent<LevelMesh>();
  level.map = "test_level";
  level.texelsPerUnit = 0.5f;
  world.endBatch();
  // For every face direction, a vertex's coordinates are the world's along that face's axes.
  int checked = 0, starts = 0;
  for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) {
    if (r->object().name() != "LevelWalls") continue;
    const Mat4& toWorld = r->object().transform().localToWorld();
    for (const Vertex& v : r->mesh->vertices) {
      const Vec3 p = Vec3(toWorld * Vec4(v.position, 1));
      const Vec3 n = v.normal;
      const float along = std::abs(n.z) > 0.5f ? p.x * -n.z : std::abs(n.x) > 0.5f ? p.z * n.x : p.x;
      const float up = std::abs(n.y) > 0.5f ? p.z * n.y : p.y;
      EXPECT_NEAR(v.uv.x, along * 0.5f, 1e-3f);
      EXPECT_NEAR(v.uv.y, up * 0.5f, 1e-3f);
      starts += v.uv == Vec2(0);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
  EXPECT_LT(starts, checked / 50) << "walls no longer all begin the picture at their own corner";
}
