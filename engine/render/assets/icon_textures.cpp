/*
 * Draws small pictures from formulas instead of image files. A name picks a function that gives
 * the signed distance from a point to the picture's outline, built from boxes, circles, rings and
 * bars. The texture maker calls it at the centre of each pixel and turns the distance into
 * opacity, leaving the colour white throughout. Parts are joined with min, and holes are cut by
 * taking max with the negated distance of the part to remove.
 */
#include "engine/render/assets/icon_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace eng {
namespace {

// Signed distances in the icon's square, -1..1 each way, y up; negative inside.
using Shape = std::function<float(Vec2)>;

// `half` is the outer half size, rounding included: the box shrinks by `round` and the distance
// then grows back by it. With half 0.9 and round 0.18, the point (1, 0) gives 0.28 - 0.18 = 0.1,
// just as for a sharp box.
float box(Vec2 p, Vec2 centre, Vec2 half, float round = 0) {
  const Vec2 d = glm::abs(p - centre) - half + Vec2(round);
  return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.f) - round;
}
float circle(Vec2 p, Vec2 centre, float r) { return glm::length(p - centre) - r; }
// `width` counts to each side of r, so r 0.8 with width 0.1 covers radii 0.7 to 0.9.
float ring(Vec2 p, Vec2 centre, float r, float width) { return std::abs(circle(p, centre, r)) - width; }
// A bar from a to b of the given half width.
float bar(Vec2 p, Vec2 a, Vec2 b, float half) {
  const Vec2 ab = b - a;
  // The nearest point on the segment, as a fraction from a to b; the clamp gives the bar round
  // ends. a and b must differ, or this divides by zero.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
  return glm::length(p - a - ab * t) - half;
}

Shape shapeOf(std::string_view name) {
  if (name == "icon_dot") return [](Vec2 p) { return circle(p, {0, 0}, 0.35f); };
  if (name == "icon_ring") return [](Vec2 p) { return ring(p, {0, 0}, 0.8f, 0.1f); };
  // Taking the absolute distance leaves only a band along the box's edge, 0.04 to each side, with
  // an empty middle.
  if (name == "icon_slot") return [](Vec2 p) { return std::abs(box(p, {0, 0}, {0.9f, 0.9f}, 0.18f)) - 0.04f; };
  if (name == "icon_hand")
    return [](Vec2 p) {
      float d = box(p, {0.05f, -0.35f}, {0.45f, 0.42f}, 0.2f);  // the palm
      const float fingers[4][2] = {{-0.3f, 0.45f}, {-0.05f, 0.62f}, {0.2f, 0.58f}, {0.43f, 0.4f}};
      for (const auto& f : fingers) d = std::min(d, bar(p, {f[0], -0.2f}, {f[0], f[1]}, 0.1f));
      return std::min(d, bar(p, {-0.35f, -0.45f}, {-0.72f, -0.05f}, 0.11f));  // the thumb
    };
  if (name == "icon_key" || name == "icon_master_key") {
    const bool master = name == "icon_master_key";
    return [master](Vec2 p) {
      float d = ring(p, {-0.5f, 0}, master ? 0.32f : 0.26f, 0.08f);
      // The shaft starts inside the ring's band for both sizes of ring, so the two join.
      d = std::min(d, bar(p, {-0.22f, 0}, {0.8f, 0}, 0.07f));
      d = std::min(d, box(p, {0.68f, -0.17f}, {0.08f, 0.14f}));
      d = std::min(d, box(p, {0.45f, -0.13f}, {0.06f, 0.1f}));
      if (master) d = std::min(d, box(p, {0.25f, -0.1f}, {0.05f, 0.08f}));
      return d;
    };
  }
  if (name == "icon_document")
    return [](Vec2 p) {
      const float sheet = box(p, {0, 0}, {0.6f, 0.8f}, 0.05f);
      // Starts larger than any distance in the square, so the first line replaces it.
      float lines = 1e9f;
      for (float y : {0.45f, 0.2f, -0.05f, -0.3f}) lines = std::min(lines, box(p, {0, y}, {0.4f, 0.04f}));
      return std::max(sheet, -lines);  // the lines are cut out of the sheet
    };
  if (name == "icon_kit")
    return [](Vec2 p) {
      const float body = box(p, {0, -0.1f}, {0.8f, 0.6f}, 0.12f);
      // A hollow box whose lower band spans y 0.4 to 0.5 and so overlaps the top of the body,
      // which ends at 0.5.
      const float handle = std::abs(box(p, {0, 0.6f}, {0.25f, 0.15f}, 0.05f)) - 0.05f;
      const float cross = std::min(box(p, {0, -0.1f}, {0.4f, 0.12f}), box(p, {0, -0.1f}, {0.12f, 0.4f}));
      // The cross is cut from the body before the handle is joined, so the cut cannot touch the
      // handle.
      return std::min(std::max(body, -cross), handle);
    };
  if (name == "icon_run") {
    // A running figure: head, leaning body, one leg thrown back and one forward, arms swinging.
    return [](Vec2 p) {
      float d = circle(p, {0.12f, 0.62f}, 0.14f);
      d = std::min(d, bar(p, {0.05f, 0.4f}, {-0.1f, -0.05f}, 0.09f));
      d = std::min(d, bar(p, {-0.1f, -0.05f}, {0.22f, -0.3f}, 0.07f));
      d = std::min(d, bar(p, {0.22f, -0.3f}, {0.14f, -0.72f}, 0.06f));
      d = std::min(d, bar(p, {-0.1f, -0.05f}, {-0.34f, -0.38f}, 0.07f));
      d = std::min(d, bar(p, {-0.34f, -0.38f}, {-0.62f, -0.3f}, 0.06f));
      d = std::min(d, bar(p, {0.02f, 0.32f}, {0.34f, 0.16f}, 0.055f));
      d = std::min(d, bar(p, {0.34f, 0.16f}, {0.5f, 0.38f}, 0.05f));
      d = std::min(d, bar(p, {0.02f, 0.32f}, {-0.28f, 0.2f}, 0.055f));
      return std::min(d, bar(p, {-0.28f, 0.2f}, {-0.42f, -0.04f}, 0.05f));
    };
  }
  if (name == "icon_torch" || name == "icon_uv_torch") {
    const bool uv = name == "icon_uv_torch";
    return [uv](Vec2 p) {
      float d = box(p, {-0.25f, 0}, {0.45f, 0.14f}, 0.05f);
      d = std::min(d, box(p, {0.3f, 0}, {0.14f, 0.25f}, 0.04f));
      // Three beams fan out by 0.45 radians, about 26 degrees, from a point just in front of the
      // head; the UV torch has longer ones.
      for (float a : {-0.45f, 0.f, 0.45f}) {
        const Vec2 dir(std::cos(a), std::sin(a));
        const float beam = bar(p, Vec2(0.52f, 0) + dir * 0.08f, Vec2(0.52f, 0) + dir * (uv ? 0.42f : 0.32f), 0.035f);
        d = std::min(d, beam);
      }
      return d;
    };
  }
  if (name == "icon_lever")
    return [](Vec2 p) {
      return std::min({bar(p, {-0.55f, -0.6f}, {0.45f, 0.55f}, 0.08f), circle(p, {0.5f, 0.6f}, 0.18f),
                       box(p, {-0.55f, -0.62f}, {0.22f, 0.12f}, 0.03f)});
    };
  if (name == "icon_map")
    return [](Vec2 p) {
      const float sheet = box(p, {0, 0}, {0.85f, 0.6f}, 0.04f);
      // The folds are as tall as the sheet, so they cut it into three separate panels.
      const float folds = std::min(box(p, {-0.28f, 0}, {0.025f, 0.6f}), box(p, {0.28f, 0}, {0.025f, 0.6f}));
      const float path = bar(p, {-0.6f, -0.35f}, {0.55f, 0.3f}, 0.045f);
      return std::max(sheet, -std::min(folds, path));
    };
  // Becomes an empty function, which makeIconTexture() tests for before drawing.
  return nullptr;
}

}  // namespace

std::shared_ptr<Texture2D> makeIconTexture(std::string_view name, int size) {
  const Shape shape = shapeOf(name);
  if (!shape) return nullptr;
  auto t = std::make_shared<Texture2D>(size, size, std::string(name));
  // One pixel's width in the icon's units: 2 / 128 = 0.0156 at the default size.
  const float pixel = 2.f / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres, with row 0 at the bottom of the icon because y points up.
      const Vec2 p((x + 0.5f) * pixel - 1, (y + 0.5f) * pixel - 1);
      // A pixel-wide soft edge keeps the silhouette smooth at any size it is drawn.
      const float a = std::clamp(0.5f - shape(p) / pixel, 0.f, 1.f);
      // Opacity is 0.5 on the outline, 1 from half a pixel inside and 0 from half a pixel outside.
      // Transparent pixels stay white too, so filtering does not bring a dark fringe into the
      // edge.
      t->setPixel(x, y, Color(1, 1, 1, a));
    }
  // Keeps filtering at one border from blending in the opposite one.
  t->wrap = Texture2D::Wrap::Clamp;
  t->apply();
  return t;
}

}  // namespace eng
