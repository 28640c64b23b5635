#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/element.h"
#include "engine/ui/screen.h"

namespace eng {

class UiControl;

// The root of one interface tree laid over the whole screen. Its units are pixels of the reference
// resolution: the canvas scales them to the real screen, between fitting the width and fitting the
// height as `matchWidthOrHeight` says (0 width, 1 height). Where the screen's density is known, a
// unit never comes out smaller than on the phone the interface is drawn for, so that a small dense
// screen keeps buttons a fingertip wide and text readable.
class UiCanvas {
 public:
  // A reference pixel on that phone: 1080 of them span a 2.7-inch-high screen held sideways.
  static constexpr float kInchesPerReferencePixel = 2.7f / 1080;
  // Density never makes the canvas smaller than this (in units), where the game's widest panels
  // would no longer fit.
  static constexpr float kSmallestWidth = 1280, kSmallestHeight = 720;

  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  UiCanvas();

  UiElement& root() { return root_; }
  const UiElement& root() const { return root_; }

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  float constantScale = 1;  // screen pixels per unit with ConstantPixelSize
  int sortOrder = 0;        // higher draws later, above

  // Places every element for this screen; drawing and hit testing use the result.
  void layout(const UiScreen& screen);
  // Appends the shown graphics' quads in drawing order.
  void draw(UiDrawList& list) const;
  // The top-most pointer target under a screen point, or none.
  UiElement* hitTest(Vec2 screenPoint) const;

  float scaleFactor() const { return scale_; }
  Vec2 size() const { return root_.sizeDelta; }  // in canvas units
  // Shown elements in drawing order, and their controls, as of the last layout.
  const std::vector<UiElement*>& drawOrder() const { return drawOrder_; }
  const std::vector<UiControl*>& controls() const { return controls_; }

  static float scaleFor(Vec2 screen, Vec2 reference, float match);
  // The least scale the screen's density asks for; 0 with no (believable) density.
  static float densityScale(const UiScreen& screen);

 private:
  struct Inherited {
    Mat4 toCanvas;
    UiRect rect;
    float alpha;
    bool interactable;
    bool blocks;
    bool shown;
    std::optional<UiRect> clip;
  };
  void place(UiElement& e, const Inherited& parent);

  UiElement root_{"Canvas"};
  float scale_ = 1;
  std::vector<UiElement*> drawOrder_;
  std::vector<UiControl*> controls_;
};

// The nearest control at or above an element.
UiControl* controlFor(UiElement* e);

}  // namespace eng
