#include "engine/render/components/level_mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/level/level_map.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(LevelMesh) {
  t.field("map", &LevelMesh::map);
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
  if (!shared) {
    log::error(fmt::format("{}: {}", object().name(), error.text()));
    return;
  }
  const LevelMap& level = *shared;
  struct Part {
    SurfaceKind kind;
    std::shared_ptr<Material> material;
    Mesh mesh;
  };
  auto orGrey = [](const std::shared_ptr<Material>& m) { return m ? m : RenderAssets::plain(Color(0.5f, 0.5f, 0.5f)); };
  Part parts[] = {{SurfaceKind::Floor, orGrey(floorMaterial), Mesh("LevelFloor")},
                  {SurfaceKind::Wall, orGrey(wallMaterial), Mesh("LevelWalls")},
                  {SurfaceKind::Ceiling, orGrey(ceilingMaterial), Mesh("LevelCeiling")},
                  {SurfaceKind::DoorFrame, orGrey(doorFrameMaterial ? doorFrameMaterial : wallMaterial), Mesh("LevelDoorFrames")},
                  {SurfaceKind::Step, orGrey(stepMaterial ? stepMaterial : floorMaterial), Mesh("LevelSteps")},
                  {SurfaceKind::Ramp, orGrey(stepMaterial ? stepMaterial : floorMaterial), Mesh("LevelRamps")}};
  auto partOf = [&](SurfaceKind k) -> Part& {
    for (Part& p : parts)
      if (p.kind == k) return p;
    return parts[0];
  };
  for (const LevelBox& b : level.boxes)
    partOf(b.kind).mesh.append(Mesh::box(b.size, texelsPerUnit), glm::translate(Mat4(1), b.center));
  std::vector<Vec3> corners;
  for (const LevelTriangle& t : level.triangles) {
    corners.clear();
    corners.insert(corners.end(), {t.a, t.b, t.c});
    partOf(t.kind).mesh.append(Mesh::fromTriangles(corners), Mat4(1));
  }
  for (Part& p : parts) {
    if (p.mesh.triangleCount() == 0) continue;
    p.mesh.changed();
    SceneObject& child = world().createObject(p.mesh.name, &transform());
    child.setLayer(object().layer());
    auto& r = child.addComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(std::move(p.mesh));
    r.materials = {p.material};
  }
}

}  // namespace eng
