#pragma once
#include <vector>

#include "engine/input/input_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pointer_dispatch.h"
#include "engine/ui/screen.h"

namespace eng {

// Every canvas on the screen: laid out together, drawn in sort order (ties in the order they were
// added) and hit from the top down.
class UiSystem {
 public:
  void addCanvas(UiCanvas& canvas);
  void removeCanvas(UiCanvas& canvas);
  void setCanvases(const std::vector<UiCanvas*>& canvases);
  const std::vector<UiCanvas*>& canvases() const { return canvases_; }

  void setScreen(const UiScreen& screen) { screen_ = screen; }
  const UiScreen& screen() const { return screen_; }

  void layout();
  // Lays out, then hands the frame's fingers and mouse to the controls.
  void handleInput(const InputState& input, float unscaledDt);
  // Lays out again (the frame may have changed things) and writes the frame's quads.
  void draw(UiDrawList& list);

  // The top-most pointer target under a screen point, over every canvas.
  UiElement* hitTest(Vec2 screenPoint) const;
  bool pressedOnUi(int fingerId) const { return pointers_.pressedOnUi(fingerId); }
  UiPointerDispatch& pointers() { return pointers_; }

 private:
  // The canvases by sort order, the top one first, in a list kept between frames.
  const std::vector<UiCanvas*>& topFirst() const;

  std::vector<UiCanvas*> canvases_;
  mutable std::vector<UiCanvas*> order_;
  UiScreen screen_;
  UiPointerDispatch pointers_;
};

}  // namespace eng
