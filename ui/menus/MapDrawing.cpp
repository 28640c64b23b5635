/*
 * Paints a level's plan pixel by pixel at start, then hands the finished texture to the renderer's
 * material. The painting order is the layering: paper, floors, steps, walls, doorways, names.
 * Boxes and names go from metres to pixels by one scale, while onSheet uses the level size kept at
 * start to place a level point on the mesh.
 */
#include "ui/menus/MapDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/texts.h"
#include "engine/core/texture.h"
#include "engine/level/level_map.h"
#include "engine/render/assets/material.h"
#include "engine/render/assets/tiling_noise.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"
#include "engine/ui/text_paint.h"
#include "engine/ui/typefaces.h"

using namespace eng;

void MapDrawing::Sala::describe(RecordBuilder<Sala>& r) {
  r.field("nombre", &Sala::nombre).notEmpty();
  r.field("posicion", &Sala::posicion);
  r.field("ancho", &Sala::ancho).atLeast(0);
}

ENG_COMPONENT(MapDrawing) {
  t.field("map", &MapDrawing::map);
  t.field("storey", &MapDrawing::storey);
  t.field("pixelsPerCell", &MapDrawing::pixelsPerCell);
  t.field("salas", &MapDrawing::salas);
}

namespace {
// The result is opaque whatever the alpha of the two colours; t 0 gives a and t 1 gives b.
Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
}  // namespace

void MapDrawing::onStart() {
  LevelMapError error;
  auto level = sharedLevelMap(map, error);
  MeshRenderer* renderer = getComponent<MeshRenderer>();
  if (!level || !renderer || !renderer->material()) {
    log::error(object().path() + ": no se puede dibujar el plano " + map + (level ? "" : " (" + error.text() + ")"));
    return;
  }
  // A level of 40 by 30 cells at 8 pixels each makes a texture of 320 by 240.
  const int ppc = std::clamp(pixelsPerCell, 1, 32);
  const int w = level->columns * ppc, h = level->rows * ppc;
  // Set only once the level and the material are there; until then its zero x makes onSheet answer
  // false.
  levelSize_ = Vec2(level->columns, level->rows) * level->cellSize;
  auto texture = std::make_shared<Texture2D>(w, h, "plano_" + map);
  const Color paper(0.74f, 0.68f, 0.54f, 1), ink(0.14f, 0.11f, 0.1f, 1), room(0.88f, 0.84f, 0.72f, 1),
      door(0.58f, 0.16f, 0.1f, 1), ruled(0.6f, 0.62f, 0.6f, 1);
  // Old paper: blotches and foxing, darker toward the edges.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      const float blotch = tilingFractal(Vec2(u * 8, v * 4), glm::ivec2(8, 4), 31, 4);
      const float edge = std::min({u, v, 1 - u, 1 - v});
      // The second factor is the darkening: about 0.82 at the very edge, rising to 1 a twelfth of
      // the sheet inward, where edge * 12 reaches 1.
      const float k = (0.9f + 0.16f * blotch) * (0.82f + 0.18f * std::min(edge * 12, 1.f));
      texture->setPixel(x, y, Color(paper.r * k, paper.g * k, paper.b * k, 1));
    }
  // A box belongs to the storey when its centre height falls in this band. With storey 1 and both
  // heights 3 the band runs from 2.5 to 5.5, so a slab centred just below the storey's base still
  // counts.
  const float floorLow = storey * level->storeyHeight - 0.5f, floorHigh = floorLow + std::max(level->storeyHeight, level->wallHeight);
  const float scale = ppc / level->cellSize;
  // Gives half-open pixel ranges, rounded outward so a thin wall still gets a pixel and clipped to
  // the sheet. At 4 pixels a metre, a box from x 1.1 to 1.3 spans 4.4 to 5.2 and fills pixels 4
  // and 5.
  auto span = [&](const LevelBox& b, int& x0, int& x1, int& z0, int& z1) {
    x0 = std::max(0, static_cast<int>(std::floor((b.center.x - b.size.x / 2) * scale)));
    x1 = std::min(w, static_cast<int>(std::ceil((b.center.x + b.size.x / 2) * scale)));
    z0 = std::max(0, static_cast<int>(std::floor((b.center.z - b.size.z / 2) * scale)));
    z1 = std::min(h, static_cast<int>(std::ceil((b.center.z + b.size.z / 2) * scale)));
  };
  // Rows of the map run toward +z; the texture's first row is its bottom, seen from above
  // with +z up the picture. Floors first, ruled in faint squares a cell apart; then walls and
  // doorways over them.
  for (SurfaceKind kind : {SurfaceKind::Floor, SurfaceKind::Step, SurfaceKind::Wall, SurfaceKind::DoorFrame})
    for (const LevelBox& b : level->boxes) {
      if (b.kind != kind || b.center.y < floorLow || b.center.y > floorHigh) continue;
      int x0, x1, z0, z1;
      span(b, x0, x1, z0, z1);
      for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
          const Color under = texture->getPixel(x, z);
          // Floors and steps keep 30 percent of what is under them, so the paper's blotches show
          // through; walls and doorways cover it fully.
          Color c = kind == SurfaceKind::Wall ? ink : kind == SurfaceKind::DoorFrame ? door : mix(under, room, 0.7f);
          if ((kind == SurfaceKind::Floor || kind == SurfaceKind::Step) && ppc >= 8 && (x % ppc == 0 || z % ppc == 0))
            c = mix(c, ruled, 0.35f);
          // Stripes are a third of a cell wide: at 8 pixels a cell that is 2, so columns 0 and 1
          // darken and 2 and 3 do not.
          if (kind == SurfaceKind::Step && (x / std::max(1, ppc / 3)) % 2 == 0) c = mix(c, ink, 0.25f);
          texture->setPixel(x, z, c);
        }
    }
  UiFont& typed = typeface("typewriter");
  const int basePx = std::max(8, ppc * 3 / 4);
  // Names are typed in the language of the moment the plan is drawn.
  for (const Sala& s : salas) {
    const std::string& name = tr(s.nombre);
    int px = basePx;
    // An ancho of 0 makes this 0 and skips the shrinking. Otherwise the name may take 92 percent
    // of the width, but it stops shrinking at 8 pixels and can then overrun.
    const float room = s.ancho * scale * 0.92f;
    while (room > 0 && px > 8 && measureTextLine(typed, name, px) > room) --px;
    paintTextCentred(*texture, typed, name, px, s.posicion * scale, Color(0.12f, 0.09f, 0.08f, 0.9f));
  }
  texture->wrap = Texture2D::Wrap::Clamp;
  texture->apply();
  renderer->material()->mainTexture = texture;
}

bool MapDrawing::onSheet(Vec2 levelPoint, Vec3& world) const {
  const MeshRenderer* renderer = getComponent<MeshRenderer>();
  if (levelSize_.x <= 0 || !renderer || !renderer->mesh) return false;
  // The plane's texture runs from one corner of its bounds to the other.
  const BoundingBox& bounds = renderer->mesh->bounds();
  // A fraction of the sheet, not clamped: in a level 40 m wide, x 10 gives 0.25, and a point
  // outside the level lands beyond the paper's edge.
  const Vec2 t = levelPoint / levelSize_;
  const Vec3 local(bounds.min.x + (bounds.max.x - bounds.min.x) * t.x, bounds.max.y,
                   bounds.min.z + (bounds.max.z - bounds.min.z) * t.y);
  world = transform().transformPoint(local);
  return true;
}
