// A scene's navigation mesh is built with its file: from the level maps its LevelGeometry
// components name, on the loader's worker when the scene loads in the background, and handed to
// the Navigation service once the scene's objects exist.
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_geometry_source.h"
#include "engine/nav/scene_navigation.h"
#include "engine/nav/navigation.h"
#include "engine/level/level_map.h"
#include "engine/scene/scenes.h"

namespace eng {
namespace {

// The doorways of a level map are one metre wide: the agents are slim enough, and the cells
// fine enough, that the mesh goes through them.
NavMeshSettings levelSettings() {
  NavMeshSettings s;
  s.cellSize = 0.1f;
  s.agentRadius = 0.3f;
  return s;
}

// The scene's own loader reports a position it cannot read; here such a value counts as none,
// whatever it holds.
Vec3 readVec3(const nlohmann::json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() != 3) return Vec3(0);
  Vec3 v;
  for (int i = 0; i < 3; ++i) {
    const auto& n = (*it)[i];
    if (!n.is_number() || !std::isfinite(n.get<double>()) || std::abs(n.get<double>()) > 1e6) return Vec3(0);
    v[i] = n.get<float>();
  }
  return v;
}

bool isLevelGeometry(const nlohmann::json& c) {
  if (!c.is_object()) return false;
  auto type = c.find("type");
  auto map = c.find("map");
  return type != c.end() && type->is_string() && *type == "LevelGeometry" && map != c.end() && map->is_string();
}

// Every LevelGeometry of the scene, with where its object stands (only positions move maps).
void collectMaps(const nlohmann::json& node, Vec3 at, NavGeometry& geometry, int& maps) {
  if (!node.is_object()) return;
  at += readVec3(node, "position");
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
    for (const auto& c : *comps) {
      if (!isLevelGeometry(c)) continue;
      LevelMapError error;
      const auto level = sharedLevelMap(c["map"].get<std::string>(), error);
      if (!level) continue;  // the collider reports it when the scene is built
      addLevelMap(geometry, *level, glm::translate(Mat4(1), at + readVec3(c, "center")));
      ++maps;
    }
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (const auto& child : *children) collectMaps(child, at, geometry, maps);
}

}  // namespace

void buildNavigationWithScenes() {
  Scenes::addPreparer([](const SceneDocument& doc) -> SceneFinish {
    NavGeometry geometry;
    int maps = 0;
    if (auto objects = doc.root.find("objects"); objects != doc.root.end() && objects->is_array())
      for (const auto& o : *objects) collectMaps(o, Vec3(0), geometry, maps);
    if (maps == 0) return {};
    std::string error;
    std::shared_ptr<const NavMesh> mesh = NavMesh::build(geometry, levelSettings(), error);
    if (!mesh) {
      return [file = doc.file, error](World&) { log::error(fmt::format("{}: no navigation mesh: {}", file, error)); };
    }
    return [mesh](World& world) { world.service<Navigation>().setMesh(mesh); };
  });
}

}  // namespace eng
