#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace eng {

// A label with markup (see rich_text.h). Its characters can be reached one by one: an effect
// moves or tints them in `mesh()` after `forceMeshUpdate()`, and the label draws them so until
// its text or layout changes. `maxVisibleCharacters` shows only the first characters (markup
// not counted) without moving any of them.
class UiText : public UiGraphic {
 public:
  std::string text;
  float fontSize = 36;
  UiHAlign horizontalAlignment = UiHAlign::Left;
  UiVAlign verticalAlignment = UiVAlign::Top;
  bool wordWrap = true;
  bool richText = true;
  float lineSpacing = 1;
  int maxVisibleCharacters = -1;  // negative: all
  UiFont* font = nullptr;         // none: the standard font

  // Shows the text of `key` in the string tables (engine/core/texts.h), its {} placeholders
  // filled with `values`, and follows every change of language from then on. Writing `text`
  // by hand later takes the label back from its key.
  void setKey(std::string key, std::vector<std::string> values = {});
  const std::string& key() const { return key_; }

  // The laid-out characters, laid out again first if anything they depend on changed.
  UiTextMesh& mesh();
  // Lays the characters out again now, dropping any effect's changes.
  void forceMeshUpdate();
  int characterCount() { return static_cast<int>(mesh().characters.size()); }
  bool characterShown(int index);
  // The width and height the text needs without wrapping.
  Vec2 preferredSize();

  void draw(UiDrawList& list) override;

 private:
  struct Key {
    std::string text;
    UiTextSettings settings;
    UiRect rect;
    const UiFont* font = nullptr;
    uint64_t atlasGeneration = 0;
    bool operator==(const Key& o) const;
  };
  // Fills `k` with what the mesh depends on now; assigning into a kept key reuses its text's
  // storage, so the per-frame check allocates nothing.
  void fillKey(Key& k);
  UiFont& usedFont() { return font ? *font : UiFont::standard(); }
  // Puts the key's text in the language of the moment on the label, when that changed.
  void followKey();

  UiTextMesh mesh_;
  Key built_;
  Key probe_;
  bool hasMesh_ = false;
  std::string key_;
  std::vector<std::string> keyValues_;
  uint64_t keyGeneration_ = 0;  // the tables' generation the shown text was taken in
  std::string keyText_;         // what the key put on the label
};

}  // namespace eng
