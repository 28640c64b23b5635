/*
 * Checks meshes built in code and meshes read from a line-based text. Much of it rests on winding:
 * a triangle's front, its vertex normals and the outside of the shape must agree, in a left-handed
 * space. The text tests give parseMeshText a string for the problems, then compare bounds and
 * triangle counts with what the lines ask for.
 */
#include <gmock/gmock.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/assets/mesh.h"
#include "engine/render/assets/mesh_file.h"

using namespace eng;

namespace {

// Every triangle's winding must agree with its vertex normals, and those must point away
// from the shape's centre, or back-face culling eats the outside of the shape.
void expectOutwardFacing(const Mesh& m) {
  // The middle of the bounds serves as the inside, so this suits convex shapes; a hollow one can
  // have right faces that look towards it.
  const Vec3 centre = m.bounds().center();
  for (const auto& sub : m.submeshes)
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const Vertex &a = m.vertices[sub[i]], &b = m.vertices[sub[i + 1]], &c = m.vertices[sub[i + 2]];
      // For a (0, 0, 0), b (1, 0, 0), c (0, 1, 0) this is (0, 1, 0) x (1, 0, 0) = (0, 0, -1): the
      // front looks towards -z.
      const Vec3 face = glm::cross(c.position - a.position, b.position - a.position);  // left-handed
      // A triangle without area has a zero cross product, which the strict > 0 below would fail.
      if (glm::length(face) < 1e-6f) continue;  // the slivers where a pole's ring closes
      const Vec3 n = a.normal + b.normal + c.normal;
      ASSERT_GT(glm::dot(face, n), 0) << m.name << " triangle " << i / 3;
      const Vec3 mid = (a.position + b.position + c.position) / 3.f;
      ASSERT_GE(glm::dot(n, mid - centre), -1e-4f) << m.name << " triangle " << i / 3;
    }
}

TEST(Mesh, StandardShapesFaceOutwards) {
  for (const Mesh& m : {Mesh::box(Vec3(1, 2, 3)), Mesh::sphere(), Mesh::capsule(), Mesh::cylinder()}) {
    SCOPED_TRACE(m.name);
    EXPECT_GT(m.triangleCount(), 0);
    expectOutwardFacing(m);
  }
}

TEST(Mesh, FlatShapesFaceTheWayTheySay) {
  const Mesh plane = Mesh::plane(), quad = Mesh::quad();
  const auto faceOf = [](const Mesh& m) {
    const auto& s = m.submeshes[0];
    return glm::normalize(glm::cross(m.vertices[s[2]].position - m.vertices[s[0]].position,
                                     m.vertices[s[1]].position - m.vertices[s[0]].position));
  };
  EXPECT_NEAR(faceOf(plane).y, 1, 1e-5);
  EXPECT_NEAR(faceOf(quad).z, -1, 1e-5);
}

TEST(Mesh, StandardSizes) {
  EXPECT_EQ(Mesh::box().bounds().size(), Vec3(1));
  EXPECT_NEAR(Mesh::sphere().bounds().size().x, 1, 1e-5);
  EXPECT_NEAR(Mesh::capsule().bounds().size().y, 2, 1e-5);
  EXPECT_NEAR(Mesh::cylinder().bounds().size().y, 2, 1e-5);
  EXPECT_NEAR(Mesh::plane().bounds().size().x, 10, 1e-5);
}

TEST(Mesh, BoxTexturesRepeatPerUnitWhenAsked) {
  const Mesh wall = Mesh::box({4, 3, 0.2f}, 0.5f);
  float maxU = 0;
  for (const Vertex& v : wall.vertices) maxU = std::max(maxU, v.uv.x);
  EXPECT_FLOAT_EQ(maxU, 2);  // the 4-unit face repeats twice
}

TEST(Mesh, FromTrianglesTakesCounterClockwiseAsTheFront) {
  // Seen from -z (a camera looking along +z), these corners run counter-clockwise.
  const Mesh m = Mesh::fromTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_NEAR(m.vertices[0].normal.z, -1, 1e-5);
  EXPECT_EQ(m.triangleCount(), 1);
}

TEST(Mesh, AppendingAMirroredPartKeepsItsOutsideOut) {
  Mesh m;
  // A scale of -1 in x turns the winding round, so append() has to swap it back or the faces and
  // normals disagree. Target submesh 2 in an empty mesh also makes 0 and 1.
  m.append(Mesh::box(), glm::scale(Mat4(1), Vec3(-1, 1, 1)), 2);
  ASSERT_EQ(m.submeshes.size(), 3u);
  EXPECT_TRUE(m.submeshes[0].empty());
  expectOutwardFacing(m);
}

TEST(Mesh, ChangesMoveTheVersionAndBounds) {
  Mesh m = Mesh::box();
  const uint64_t v = m.version();
  for (Vertex& x : m.vertices) x.position *= 3.f;
  // Writing to the vertices does not tell the mesh: changed() has to follow, to move the version
  // and bring the bounds from 1 to 3.
  m.changed();
  EXPECT_GT(m.version(), v);
  EXPECT_EQ(m.bounds().size(), Vec3(3));
  EXPECT_NE(Mesh(m).serial(), m.serial()) << "a copy is another mesh to the GPU caches";
}

TEST(MeshFile, PartsGoToTheirSubmeshesAtTheirPlaces) {
  std::string errors;
  auto m = parseMeshText("# a lamp\nbox size 1 0.1 1 at 0 2 0\nsphere size 0.2 0.2 0.2 at 0 1.5 0 part 1\n", "lamp", errors);
  EXPECT_EQ(errors, "");
  ASSERT_EQ(m->submeshes.size(), 2u);
  EXPECT_EQ(m->submeshes[0].size(), 36u);
  // The box's top is 2 + 0.1 / 2, the sphere's bottom 1.5 - 0.2 / 2.
  EXPECT_NEAR(m->bounds().max.y, 2.05f, 1e-5);
  EXPECT_NEAR(m->bounds().min.y, 1.4f, 1e-5);
}

TEST(MeshFile, RotationAndCapsuleProportions) {
  std::string errors;
  // The default capsule is 2 high, so a "size" used as a scale would make 4; it gives final
  // extents. The quarter turn about z then lays the length along x.
  auto m = parseMeshText("capsule size 0.4 2 0.4 rotate 0 0 90\n", "rail", errors);
  EXPECT_EQ(errors, "");
  EXPECT_NEAR(m->bounds().size().x, 2, 1e-4);
  EXPECT_NEAR(m->bounds().size().y, 0.4f, 1e-4);
}

TEST(MeshFile, RoundShapesAreAsFineAsTheirLineSays) {
  std::string errors;
  auto m = parseMeshText("sphere segments 12\ncylinder segments 8 at 0 1 0\nsphere\n", "shade", errors);
  EXPECT_EQ(errors, "");
  // The sphere's other count follows its segments at two thirds: 12 gives 8, as the default 24
  // gives 16.
  EXPECT_EQ(m->triangleCount(), Mesh::sphere(0.5f, 8, 12).triangleCount() + Mesh::cylinder(0.5f, 1, 8).triangleCount() +
                                    Mesh::sphere(0.5f, 16, 24).triangleCount());
}

TEST(MeshFile, BadLinesAreNamedAndLeftOut) {
  std::string errors;
  auto m = parseMeshText("box\ncone size 1 1 1\nbox size 1 2\nbox colour red\nsphere part 99\nquad at 0 0 0\nsphere segments 2\n", "prop",
                         errors);
  EXPECT_THAT(errors, ::testing::HasSubstr("prop line 2: unknown shape \"cone\""));
  EXPECT_THAT(errors, ::testing::HasSubstr("prop line 3: \"size\" needs three numbers"));
  EXPECT_THAT(errors, ::testing::HasSubstr("prop line 4: unknown word \"colour\""));
  EXPECT_THAT(errors, ::testing::HasSubstr("prop line 5: \"part\" needs a number from 0 to 15"));
  EXPECT_THAT(errors, ::testing::HasSubstr("prop line 7: \"segments\" needs a number from 3 to 64"));
  EXPECT_EQ(m->triangleCount(), 12 + 2);  // the box of line 1 and the quad of line 6
}

TEST(MeshFile, AFileWithNothingUsableSaysSo) {
  std::string errors;
  auto m = parseMeshText("# only a comment\n", "empty", errors);
  EXPECT_THAT(errors, ::testing::HasSubstr("empty: no shapes"));
  // Text without shapes still gives a mesh beside its message, while a path that cannot be read
  // gives null.
  EXPECT_NE(m, nullptr);
  EXPECT_EQ(loadMeshFile("/nonexistent/thing.mesh"), nullptr);
}

}  // namespace
