/*
 * Paints textures that carry words: a case file cover and key tags, chosen by asset name. Both
 * start from the same worn card, computed per texel from noise with fixed seeds, and then get
 * frames and text on top. The cover's stamp is first drawn upright on a transparent layer and then
 * turned and inked onto the card. Painting order matters, since later steps write over or blend
 * with what is already there.
 */
#include "engine/render/assets/labelled_textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/assets/tiling_noise.h"
#include "engine/ui/font.h"
#include "engine/ui/text_paint.h"
#include "engine/ui/typefaces.h"

namespace eng {
namespace {

// The result is opaque whatever the alphas of a and b, so ink laid on card never makes it
// see-through.
Color mix(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Old card: a base colour with fibres along u, blotches and darker, handled edges.
void paintCard(Texture2D& t, const Color& base, uint32_t seed) {
  const int w = t.width(), h = t.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      // The noise varies 15 times faster along v than along u, which draws it out into fibres. The
      // period equals the range covered, so the pattern meets itself at the borders.
      const float fibre = tilingNoise(Vec2(u * 6, v * 90), glm::ivec2(6, 90), seed);
      const float blotch = tilingFractal(Vec2(u, v) * 5.f, glm::ivec2(5), seed + 1, 4);
      const float edge = std::min({u, v, 1 - u, 1 - v});
      // Only blotch values above 0.55 darken the card: 0.8 takes 0.22 * 0.25 * 2 = 0.11 off the
      // brightness.
      float k = 0.92f + 0.1f * fibre - 0.22f * std::max(0.f, blotch - 0.55f) * 2;
      // Brightness falls to 78% at the border and is back to full 1/14 of the way in.
      k *= 0.78f + 0.22f * std::clamp(edge * 14, 0.f, 1.f);
      t.setPixel(x, y, Color(base.r * k, base.g * k, base.b * k, 1));
    }
}

// Ink that did not take everywhere: `layer`'s coverage (its alpha) laid over `t` turned by
// `degrees` about `centre` (texels), thinned where the noise says the stamp pressed lightly.
void stampOver(Texture2D& t, const Texture2D& layer, Vec2 centre, float degrees, const Color& ink, uint32_t seed) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Vec2 d = Vec2(x + 0.5f, y + 0.5f) - centre;
      // Turns the target texel back into the layer's upright frame, with the layer's middle at
      // `centre`. Going from target to layer leaves no gaps, which moving the layer's texels
      // forward could.
      const Vec2 p = Vec2(c * d.x + s * d.y, -s * d.x + c * d.y) + Vec2(layer.width(), layer.height()) * 0.5f;
      const int lx = static_cast<int>(p.x), ly = static_cast<int>(p.y);
      if (lx < 0 || ly < 0 || lx >= layer.width() || ly >= layer.height()) continue;
      const float cover = layer.getPixel(lx, ly).a;
      if (cover <= 0) continue;
      const float press = tilingFractal(Vec2(x, y) / 24.f, glm::ivec2(1 << 12), seed, 3);
      // Noise of 0.5 or more gives full ink, while 0 still leaves 35% of it.
      const float amount = cover * ink.a * std::clamp(0.35f + 1.3f * press, 0.f, 1.f);
      t.setPixel(x, y, mix(t.getPixel(x, y), ink, amount));
    }
}

// x1 and y1 are exclusive, and texels are replaced, not blended.
void frame(Texture2D& t, int x0, int y0, int x1, int y1, int thickness, const Color& c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (x < x0 + thickness || x >= x1 - thickness || y < y0 + thickness || y >= y1 - thickness) t.setPixel(x, y, c);
}

}  // namespace

std::shared_ptr<Texture2D> makeClassifiedCoverTexture(int size) {
  size = std::clamp(size, 64, 2048);
  auto t = std::make_shared<Texture2D>(size, size, "classified_cover");
  paintCard(*t, Color(0.80f, 0.66f, 0.42f), 11);
  // The layout is written for a 512 texel cover, and k scales it: at 1024 each position and text
  // size doubles.
  const float k = size / 512.f;
  UiFont& typed = typeface("typewriter");
  const Color ink(0.12f, 0.1f, 0.09f, 0.92f);
  // The typed label near the top, on a pasted white slip.
  const int sx0 = static_cast<int>(96 * k), sx1 = static_cast<int>(416 * k);
  // Rows count upwards, so 372 to 462 of 512 lies near the top.
  const int sy0 = static_cast<int>(372 * k), sy1 = static_cast<int>(462 * k);
  for (int y = sy0; y < sy1; ++y)
    for (int x = sx0; x < sx1; ++x) t->setPixel(x, y, mix(t->getPixel(x, y), Color(0.9f, 0.87f, 0.78f), 0.85f));
  paintTextCentred(*t, typed, "SAINT AGNES ASYLUM", static_cast<int>(26 * k), Vec2(256 * k, 438 * k), ink);
  paintTextCentred(*t, typed, "DR. A. MORVANE - CASE FILE", static_cast<int>(22 * k), Vec2(256 * k, 398 * k), ink);
  // The stamp, drawn upright on a layer of its own and pressed on askew.
  const int lw = static_cast<int>(380 * k), lh = static_cast<int>(104 * k);
  Texture2D stamp(lw, lh);
  // stampOver() reads only the layer's alpha, so the background must start at 0 or the whole
  // rectangle would be inked.
  stamp.fill(Color(0, 0, 0, 0));
  // The border keeps at least 2 texels on small covers, where 8 * k falls to 1 at size 64.
  frame(stamp, 0, 0, lw, lh, std::max(2, static_cast<int>(8 * k)), Color(1, 1, 1, 1));
  paintTextCentred(stamp, UiFont::standard(), "CLASSIFIED", static_cast<int>(50 * k), Vec2(lw / 2.f, lh / 2.f),
                   Color(1, 1, 1, 1), true);
  // With rows counting upwards, a negative angle turns the stamp clockwise.
  stampOver(*t, stamp, Vec2(256 * k, 230 * k), -9, Color(0.62f, 0.06f, 0.05f, 0.95f), 12);
  t->apply();
  return t;
}

std::shared_ptr<Texture2D> makeKeyTagTexture(std::string_view room) {
  auto t = std::make_shared<Texture2D>(256, 128, "tag " + std::string(room));
  paintCard(*t, Color(0.86f, 0.82f, 0.7f), 21);
  frame(*t, 10, 10, 246, 118, 3, Color(0.55f, 0.12f, 0.1f));
  // The ring's hole, reinforced, at the tag's left end.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 60; ++x) {
      // Within 10 texels is the dark hole, from 10 to 17 the reinforcing ring; its right side ends
      // at x 51, inside the loop's 60.
      const float d = std::hypot(x - 34.f, y - 64.f);
      if (d < 17) t->setPixel(x, y, d < 10 ? Color(0.1f, 0.09f, 0.08f) : Color(0.7f, 0.64f, 0.5f));
    }
  UiFont& typed = typeface("typewriter");
  // The text shrinks in steps of 4 until it fits 170 texels. Centred at 150 it then spans 65 to
  // 235, clear of the hole and the frame. At 20 the shrinking stops, even if a long name is still
  // wider.
  int px = 64;
  while (px > 20 && measureTextLine(typed, room, px) > 170) px -= 4;
  paintTextCentred(*t, typed, room, px, Vec2(150, 64), Color(0.1f, 0.08f, 0.08f, 0.95f), true);
  t->wrap = Texture2D::Wrap::Clamp;
  t->apply();
  return t;
}

std::shared_ptr<Texture2D> makeLabelledTexture(std::string_view name) {
  if (name == "classified_cover") return makeClassifiedCoverTexture();
  // "tag 12" makes a tag reading "12"; "tag " with nothing after it gives null.
  if (name.substr(0, 4) == "tag " && name.size() > 4) return makeKeyTagTexture(name.substr(4));
  return nullptr;
}

}  // namespace eng
