/*
 * Draws an image as a single quad or, when filled, as the pieces that `fillPieces` returns,
 * cutting the texture coordinates by the same fractions as the rectangle. It also installs the
 * lookup that turns a texture's name into a shared sprite.
 */
#include "engine/ui/image.h"

#include <map>

#include "engine/core/assets.h"

namespace eng {

// Scenes name sprites as they name textures: a sprite is the whole texture of that name.
[[maybe_unused]] static const bool kSpriteFinder = (Assets<UiSprite>::finder() = [](std::string_view name) -> std::shared_ptr<UiSprite> {
  // Holding the sprites here gives every request for a name the same object. A name without a
  // texture isn't stored, so a later request looks again.
  static std::map<std::string, std::shared_ptr<UiSprite>, std::less<>> sprites;
  if (auto it = sprites.find(name); it != sprites.end()) return it->second;
  auto texture = Assets<Texture2D>::find(name);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<UiSprite>(UiSprite{texture, {0, 0}, {1, 1}, std::string(name)});
  sprites.emplace(std::string(name), sprite);
  return sprite;
}, true);

void UiImage::draw(UiDrawList& list) {
  const UiPlacement& p = element()->placement();
  Color c = drawColor(p.alpha);
  if (c.a <= 0) return;
  const Texture2D* tex = sprite ? sprite->texture.get() : texture;
  Vec2 uv0 = sprite ? sprite->uvMin : Vec2(0), uv1 = sprite ? sprite->uvMax : Vec2(1);
  if (type == Type::Simple) {
    addRect(list, p.rect, uv0, uv1, c, tex);
    return;
  }
  UiFillPiece pieces[4];
  int n = fillPieces({fillMethod, fillOrigin, fillClockwise, fillAmount}, pieces);
  for (int i = 0; i < n; ++i) {
    const UiFillPiece& piece = pieces[i];
    if (piece.axisAligned) {
      // Bottom-left and top-right, as fractions. If a sprite spans u 0.5 to 1, a fraction of 0.5
      // maps to u 0.75.
      Vec2 lo = piece.corners[3], hi = piece.corners[1];
      addRect(list, {p.rect.at(lo), p.rect.size * (hi - lo)}, glm::mix(uv0, uv1, lo),
              glm::mix(uv0, uv1, hi), c, tex);
      continue;
    }
    Vec2 local[4];
    for (int k = 0; k < 4; ++k) local[k] = p.rect.at(piece.corners[k]);
    UiQuad q = quadFromLocal(local, static_cast<float>(list.screenHeight));
    q.color = c;
    q.texture = tex;
    q.uvMin = uv0;
    q.uvMax = uv1;
    // A slanted piece can't be textured from two opposite corners, so each corner carries its own
    // coordinates.
    q.hasCornerUvs = true;
    for (int k = 0; k < 4; ++k) q.cornerUvs[k] = glm::mix(uv0, uv1, piece.corners[k]);
    list.quads.push_back(q);
  }
}

}  // namespace eng
