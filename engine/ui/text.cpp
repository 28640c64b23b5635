/*
 * Keeps a laid-out mesh for a label and turns it into quads. `mesh()` gathers the current inputs
 * in `probe_` and compares them with `built_`, the inputs of the last layout; a difference
 * replaces the mesh, and an effect's edits go with it. Colour and `maxVisibleCharacters` are
 * applied in `draw()` and left out of that comparison, so they can change without a new layout.
 */
#include "engine/ui/text.h"

#include "engine/core/texts.h"

namespace eng {

void UiText::setKey(std::string key, std::vector<std::string> values) {
  key_ = std::move(key);
  keyValues_ = std::move(values);
  // Zero marks the key's text as not yet placed, so `followKey()` overwrites what the label holds
  // instead of taking it for a hand-written change.
  keyGeneration_ = 0;
  followKey();
}

void UiText::followKey() {
  if (key_.empty()) return;
  const uint64_t now = texts::generation();
  if (keyGeneration_ == now) return;
  // Hand-written text is noticed here, at the next change of generation; until then `key()` still
  // returns the old key.
  if (keyGeneration_ != 0 && text != keyText_) {
    // Someone wrote the label since: it is theirs now.
    key_.clear();
    return;
  }
  keyText_ = keyValues_.empty() ? tr(key_) : texts::format(key_, keyValues_);
  text = keyText_;
  keyGeneration_ = now;
}

// A field added to `UiTextSettings` must be compared here too, or changing it leaves the old mesh
// in place.
bool UiText::Key::operator==(const Key& o) const {
  const UiTextSettings &a = settings, &b = o.settings;
  return text == o.text && rect == o.rect && font == o.font && atlasGeneration == o.atlasGeneration &&
         a.fontSize == b.fontSize && a.horizontal == b.horizontal && a.vertical == b.vertical &&
         a.wrap == b.wrap && a.markup == b.markup && a.lineSpacing == b.lineSpacing &&
         a.pixelScale == b.pixelScale;
}

void UiText::fillKey(Key& k) {
  followKey();
  k.text = text;
  k.settings = {fontSize, horizontalAlignment, verticalAlignment, wordWrap, richText, lineSpacing,
                element() ? element()->canvasScale() : 1.f};
  k.rect = element() ? element()->rect() : UiRect{};
  k.font = &usedFont();
  k.atlasGeneration = usedFont().atlasGeneration();
}

void UiText::forceMeshUpdate() {
  attachToElement();
  fillKey(built_);
  mesh_ = layoutText(text, built_.rect, built_.settings, usedFont());
  // Layout can itself change the atlas. With the generation read before it, the next `mesh()`
  // would see a difference and lay out again, losing an effect's edits.
  built_.atlasGeneration = usedFont().atlasGeneration();
  hasMesh_ = true;
}

UiTextMesh& UiText::mesh() {
  attachToElement();
  fillKey(probe_);
  if (!hasMesh_ || !(probe_ == built_)) forceMeshUpdate();
  return mesh_;
}

bool UiText::characterShown(int index) {
  const UiTextMesh& m = mesh();
  if (index < 0 || index >= static_cast<int>(m.characters.size())) return false;
  return m.characters[index].hasGlyph && (maxVisibleCharacters < 0 || index < maxVisibleCharacters);
}

Vec2 UiText::preferredSize() {
  attachToElement();
  fillKey(probe_);
  UiTextSettings s = probe_.settings;
  s.wrap = false;
  return layoutText(text, {}, s, usedFont()).extent;
}

void UiText::draw(UiDrawList& list) {
  const UiPlacement& p = element()->placement();
  Color base = drawColor(p.alpha);
  if (base.a <= 0) return;
  UiTextMesh& m = mesh();
  const float h = static_cast<float>(list.screenHeight);
  const int n = static_cast<int>(m.characters.size());
  const int shown = maxVisibleCharacters < 0 ? n : std::min(n, maxVisibleCharacters);
  for (int i = 0; i < shown; ++i) {
    const UiTextCharacter& c = m.characters[i];
    if (!c.hasGlyph) continue;
    // Markup colour replaces the label's own; its alpha and every fade still multiply.
    Color rgb = c.hasColor ? c.markupColor : color;
    // `base` gives only its alpha, so `stateTint` is multiplied into the colour below. Markup
    // alpha 0.5, base alpha 0.8 and tint alpha 0.5 give 0.2.
    float a = (c.hasColor ? c.markupColor.a : 1.f) * base.a * c.tint.a;
    UiQuad q = quadFromLocal(c.corners, h);
    q.color = {rgb.r * stateTint.r * c.tint.r, rgb.g * stateTint.g * c.tint.g,
               rgb.b * stateTint.b * c.tint.b, a};
    if (q.color.a <= 0) continue;
    q.uvMin = c.uvMin;
    q.uvMax = c.uvMax;
    q.texture = m.atlas;
    list.quads.push_back(q);
  }
}

}  // namespace eng
