/*
 * Builds a level's visible geometry once, when the component is created. The map's boxes and
 * triangles are sorted into meshes by surface part and floor cell, and each mesh that has
 * triangles becomes a child object with a renderer. The fields are read only during that step, so
 * changing them later does not rebuild anything.
 */
#include "engine/render/components/level_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/level/level_map.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/batch/static_batch.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"

namespace eng {
namespace {

// A box of the level textured from where it stands rather than from its own corner, each face
// by the world's axes along it, the way Mesh::box orients them: the pattern runs on unbroken
// from one box into the next, and no two walls start it at the same place.
Mesh anchoredBox(const Vec3& size, const Vec3& centre, float texelsPerUnit) {
  Mesh m = Mesh::box(size, texelsPerUnit);
  if (texelsPerUnit <= 0) return m;  // one picture a face, as a prop's box has
  for (Vertex& v : m.vertices) {
    // The box's vertices are relative to its centre, so adding the centre gives the place in the
    // level that the pattern is measured from.
    const Vec3 p = v.position + centre, n = v.normal;
    // These axes serve a face looking along -z. The other sides turn u so that it runs along the
    // wall, while floors and ceilings keep u on x and take v from z.
    Vec3 uAxis(1, 0, 0), vAxis(0, 1, 0);
    if (n.z > 0.5f) uAxis = Vec3(-1, 0, 0);
    else if (n.x > 0.5f) uAxis = Vec3(0, 0, 1);
    else if (n.x < -0.5f) uAxis = Vec3(0, 0, -1);
    else if (n.y > 0.5f) vAxis = Vec3(0, 0, 1);
    else if (n.y < -0.5f) vAxis = Vec3(0, 0, -1);
    // At 0.5 repeats per unit, a point at x = 6 on a -z face gets u = 3 whichever box it belongs
    // to, so neighbouring boxes agree where they meet.
    v.uv = Vec2(glm::dot(p, uAxis), glm::dot(p, vAxis)) * texelsPerUnit;
  }
  return m;
}

}  // namespace

ENG_COMPONENT(LevelMesh) {
  t.field("map", &LevelMesh::map).check(levelMapProblem).namesContent();
  t.field("floorMaterial", &LevelMesh::floorMaterial);
  t.field("wallMaterial", &LevelMesh::wallMaterial);
  t.field("ceilingMaterial", &LevelMesh::ceilingMaterial);
  t.field("doorFrameMaterial", &LevelMesh::doorFrameMaterial);
  t.field("stepMaterial", &LevelMesh::stepMaterial);
  t.field("texelsPerUnit", &LevelMesh::texelsPerUnit);
}

void LevelMesh::onCreate() {
  LevelMapError error;
  const auto shared = sharedLevelMap(map, error);
  // Without a map the error is logged and no children are made.
  if (!shared) {
    log::error(fmt::format("{}: {}", object().name(), error.text()));
    return;
  }
  const LevelMap& level = *shared;
  struct Part {
    SurfaceKind kind;
    std::shared_ptr<Material> material;
    const char* name;
  };
  auto orGrey = [](const std::shared_ptr<Material>& m) { return m ? m : RenderAssets::plain(Color(0.5f, 0.5f, 0.5f)); };
  // Door frames borrow the wall material when they have none, and steps and ramps the floor's;
  // whatever is still missing becomes plain grey.
  const Part parts[] = {{SurfaceKind::Floor, orGrey(floorMaterial), "LevelFloor"},
                        {SurfaceKind::Wall, orGrey(wallMaterial), "LevelWalls"},
                        {SurfaceKind::Ceiling, orGrey(ceilingMaterial), "LevelCeiling"},
                        {SurfaceKind::DoorFrame, orGrey(doorFrameMaterial ? doorFrameMaterial : wallMaterial), "LevelDoorFrames"},
                        {SurfaceKind::Step, orGrey(stepMaterial ? stepMaterial : floorMaterial), "LevelSteps"},
                        {SurfaceKind::Ramp, orGrey(stepMaterial ? stepMaterial : floorMaterial), "LevelRamps"}};
  // A kind that is not in the table counts as part 0, the floor.
  auto partOf = [&](SurfaceKind k) -> int {
    for (int i = 0; i < static_cast<int>(std::size(parts)); ++i)
      if (parts[i].kind == k) return i;
    return 0;
  };
  // (part, cell column, cell row) -> the merged mesh
  std::map<std::tuple<int, int, int>, Mesh> meshes;
  auto meshAt = [&](SurfaceKind k, const Vec3& centre) -> Mesh& {
    // A piece goes whole into the cell of its centre, even where it reaches into the next. With
    // cells 8 wide, x = 9 falls in column 1 and x = -3 in column -1.
    const int part = partOf(k);
    const auto key = std::make_tuple(part, static_cast<int>(std::floor(centre.x / StaticBatch::kLightingCell)),
                                     static_cast<int>(std::floor(centre.z / StaticBatch::kLightingCell)));
    auto it = meshes.find(key);
    if (it == meshes.end()) it = meshes.emplace(key, Mesh(parts[part].name)).first;
    return it->second;
  };
  for (const LevelBox& b : level.boxes)
    meshAt(b.kind, b.center).append(anchoredBox(b.size, b.center, texelsPerUnit), glm::translate(Mat4(1), b.center));
  std::vector<Vec3> corners;
  for (const LevelTriangle& t : level.triangles) {
    corners.clear();
    corners.insert(corners.end(), {t.a, t.b, t.c});
    // The corners are already in the level's coordinates, so they need no translation as a box
    // does; their average picks the cell.
    meshAt(t.kind, (t.a + t.b + t.c) / 3.f).append(Mesh::fromTriangles(corners), Mat4(1));
  }
  for (auto& [key, mesh] : meshes) {
    if (mesh.triangleCount() == 0) continue;
    mesh.changed();
    SceneObject& child = world().createObject(mesh.name, &transform());
    child.setLayer(object().layer());
    auto& r = child.addComponent<MeshRenderer>();
    // The mesh is moved out of the map here, so its name and triangle count have to be read before
    // this line.
    r.mesh = std::make_shared<Mesh>(std::move(mesh));
    r.materials = {parts[std::get<0>(key)].material};
  }
}

}  // namespace eng
