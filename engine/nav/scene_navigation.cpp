// A scene's navigation mesh is built with its file: from the level maps its LevelGeometry
// components name and the furniture its LevelMarkers place, on the loader's worker when the scene loads in the background, and handed to
// the Navigation service once the scene's objects exist.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <thread>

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

// A component of that type that names a map.
bool isComponent(const nlohmann::json& c, const char* wanted) {
  if (!c.is_object()) return false;
  auto type = c.find("type");
  auto map = c.find("map");
  return type != c.end() && type->is_string() && *type == wanted && map != c.end() && map->is_string();
}
bool isLevelGeometry(const nlohmann::json& c) { return isComponent(c, "LevelGeometry"); }

bool isString(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string();
}

constexpr float kFurnitureTop = 2.2f;  // metres above the floor

// The solid boxes on a placed template's own object, the furniture that a level's markers put
// down, at every marker of its name. What hangs below the template's object (a door's leaf) is
// left out: it moves.
void addPlacedFurniture(const nlohmann::json& markers, const nlohmann::json& templates, Vec3 at, NavGeometry& geometry) {
  LevelMapError error;
  const auto level = sharedLevelMap(markers["map"].get<std::string>(), error);
  auto placements = markers.find("placements");
  if (!level || placements == markers.end() || !placements->is_array() || !templates.is_object()) return;
  for (const auto& p : *placements) {
    if (!p.is_object() || !isString(p, "prefab") || !isString(p, "marker")) continue;
    auto prefab = templates.find(p["prefab"].get<std::string>());
    if (prefab == templates.end() || !prefab->is_object()) continue;
    auto comps = prefab->find("components");
    if (comps == prefab->end() || !comps->is_array()) continue;
    for (const auto& c : *comps) {
      if (!c.is_object() || !isString(c, "type") || c["type"] != "BoxCollider") continue;
      if (auto trigger = c.find("isTrigger"); trigger != c.end() && (!trigger->is_boolean() || trigger->get<bool>())) continue;
      // Raised to a head's height above the floor, so that the top of a bed or a desk is no
      // walkable island for an agent (nor for anyone asking for the walkable point nearest to
      // something lying on it).
      Vec3 center = readVec3(c, "center"), size = readVec3(c, "size");
      const float bottom = center.y - size.y / 2, top = std::max(center.y + size.y / 2, kFurnitureTop);
      center.y = (bottom + top) / 2;
      size.y = top - bottom;
      for (const LevelMarker* m : level->markersNamed(p["marker"].get<std::string>())) {
        const Quat turn = eulerToQuat({0, m->yaw, 0});
        geometry.addBox(at + m->position + turn * (readVec3(p, "offset") + center), size, turn);
      }
    }
  }
}

// Every LevelGeometry of the scene, with where its object stands (only positions move maps),
// and what its LevelMarkers place.
void collectMaps(const nlohmann::json& node, const nlohmann::json& templates, Vec3 at, NavGeometry& geometry, int& maps) {
  if (!node.is_object()) return;
  at += readVec3(node, "position");
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
    for (const auto& c : *comps) {
      if (isComponent(c, "LevelMarkers")) addPlacedFurniture(c, templates, at, geometry);
      if (!isLevelGeometry(c)) continue;
      LevelMapError error;
      const auto level = sharedLevelMap(c["map"].get<std::string>(), error);
      if (!level) continue;  // the collider reports it when the scene is built
      addLevelMap(geometry, *level, glm::translate(Mat4(1), at + readVec3(c, "center")));
      ++maps;
    }
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (const auto& child : *children) collectMaps(child, templates, at, geometry, maps);
}

}  // namespace

void buildNavigationWithScenes() {
  Scenes::addPreparer([](const SceneDocument& doc) -> SceneFinish {
    NavGeometry geometry;
    int maps = 0;
    static const nlohmann::json kNoTemplates = nlohmann::json::object();
    auto templates = doc.root.find("templates");
    const nlohmann::json& placed = templates != doc.root.end() ? *templates : kNoTemplates;
    if (auto objects = doc.root.find("objects"); objects != doc.root.end() && objects->is_array())
      for (const auto& o : *objects) collectMaps(o, placed, Vec3(0), geometry, maps);
    if (maps == 0) return {};
    std::string error;
    // The tiles come out the same on any number of threads; a few are most of the gain.
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    std::shared_ptr<const NavMesh> mesh = NavMesh::build(geometry, levelSettings(), error, threads);
    if (!mesh) {
      return [file = doc.file, error](World&) { log::error(fmt::format("{}: no navigation mesh: {}", file, error)); };
    }
    return [mesh](World& world) { world.service<Navigation>().setMesh(mesh); };
  });
}

}  // namespace eng
