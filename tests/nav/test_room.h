#pragma once
// A 20 x 20 m room: a wall down the middle that leaves a way round at either end, and a
// 1 m high crate whose top is walkable but cannot be climbed onto.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"

namespace nav_test {

inline const eng::Vec3 kCrateTop{6, 1, 6};

inline eng::NavGeometry roomGeometry() {
  eng::NavGeometry g;
  g.addBox({0, -0.1f, 0}, {20, 0.2f, 20});   // floor, top at 0
  g.addBox({0, 1.5f, 0}, {0.2f, 3, 12});     // wall from z -6 to 6
  g.addBox({6, 0.5f, 6}, {3, 1, 3});         // crate
  return g;
}

inline std::shared_ptr<eng::NavMesh> roomMesh() {
  std::string error;
  auto mesh = eng::NavMesh::build(roomGeometry(), eng::NavMeshSettings{}, error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

}  // namespace nav_test
