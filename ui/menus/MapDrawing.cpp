#include "ui/menus/MapDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/level/level_map.h"
#include "engine/render/assets/material.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(MapDrawing) {
  t.field("map", &MapDrawing::map);
  t.field("storey", &MapDrawing::storey);
  t.field("pixelsPerCell", &MapDrawing::pixelsPerCell);
}

void MapDrawing::onStart() {
  LevelMapError error;
  auto level = sharedLevelMap(map, error);
  MeshRenderer* renderer = getComponent<MeshRenderer>();
  if (!level || !renderer || !renderer->material()) {
    log::error(object().path() + ": no se puede dibujar el plano " + map + (level ? "" : " (" + error.text() + ")"));
    return;
  }
  const int ppc = std::clamp(pixelsPerCell, 1, 32);
  const int w = level->columns * ppc, h = level->rows * ppc;
  auto texture = std::make_shared<Texture2D>(w, h, "plano_" + map);
  const Color paper(0.78f, 0.72f, 0.58f, 1), ink(0.16f, 0.13f, 0.11f, 1), room(0.9f, 0.86f, 0.74f, 1), door(0.55f, 0.2f, 0.12f, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->setPixel(x, y, paper);
  const float floorLow = storey * level->storeyHeight - 0.5f, floorHigh = floorLow + std::max(level->storeyHeight, level->wallHeight);
  auto fill = [&](const LevelBox& b, const Color& c) {
    const float scale = ppc / level->cellSize;
    const int x0 = std::max(0, static_cast<int>(std::floor((b.center.x - b.size.x / 2) * scale)));
    const int x1 = std::min(w, static_cast<int>(std::ceil((b.center.x + b.size.x / 2) * scale)));
    const int z0 = std::max(0, static_cast<int>(std::floor((b.center.z - b.size.z / 2) * scale)));
    const int z1 = std::min(h, static_cast<int>(std::ceil((b.center.z + b.size.z / 2) * scale)));
    // Rows of the map run toward +z; the texture's first row is its bottom, seen from above
    // with +z up the picture.
    for (int z = z0; z < z1; ++z)
      for (int x = x0; x < x1; ++x) texture->setPixel(x, z, c);
  };
  for (SurfaceKind kind : {SurfaceKind::Floor, SurfaceKind::Step, SurfaceKind::Wall, SurfaceKind::DoorFrame})
    for (const LevelBox& b : level->boxes) {
      if (b.kind != kind || b.center.y < floorLow || b.center.y > floorHigh) continue;
      fill(b, kind == SurfaceKind::Wall ? ink : kind == SurfaceKind::DoorFrame ? door : room);
    }
  texture->wrap = Texture2D::Wrap::Clamp;
  texture->apply();
  renderer->material()->mainTexture = texture;
}
