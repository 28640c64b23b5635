#pragma once
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/service.h"
#include "engine/input/touch.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/pad_focus.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace eng {

class Canvas;
class RectTransform;
class SceneObject;

// The interface of the running scene. At the start of a frame it brings its element tree in
// line with the scene objects under every canvas, lays it out and hands the frame's fingers to
// the controls (a tap on an element without a control reaches its object as a tap); before the
// renderer draws, it lays out again and writes the draw list.
class UiService : public Service {
 public:
  explicit UiService(World& world);
  int order() const override { return -50; }  // after input, before the renderer

  void beginFrame() override;
  void render() override;
  // Each scene starts with the pad on the interface; a level's controls take it while he walks.
  void sceneLoaded() override { padFocus_.enabled = true; }

  const UiDrawList& drawList() const { return drawList_; }
  // The screen from the input's window size and the safe area the platform reports (in screen
  // pixels, y up; none: the whole screen).
  void setSafeArea(std::optional<UiRect> safeArea) { safeArea_ = safeArea; }
  // Pixels per inch of the screen, as the platform reports it; 0 unknown.
  void setScreenDensity(float dpi) { dpi_ = dpi; }
  UiScreen screen() const;

  // The top-most pointer target under a screen point, as of the last layout.
  UiElement* hitTest(Vec2 screenPoint) const { return system_.hitTest(screenPoint); }
  // Whether a finger went down on the interface, so that it is not also a tap on the world.
  bool pressedOnUi(int fingerId) const { return system_.pressedOnUi(fingerId); }
  // A touch that went down on, or is now over, the interface: it never reaches the world.
  bool onInterface(const Touch& touch) const;

  // A game controller's focus on the interface (pad_focus.h).
  UiPadFocus& padFocus() { return padFocus_; }

  // Brings the element tree in line with the scene now.
  void sync();

  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);

 private:
  void syncChildren(SceneObject& object, UiElement& element);
  static void findParts(RectTransform& rect);
  void tapped(UiElement& element);

  UiSystem system_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<UiCanvas*> synced_;  // kept between frames, so that a sync allocates nothing
  std::optional<UiRect> safeArea_;
  float dpi_ = 0;
  UiDrawList drawList_;
  UiPadFocus padFocus_;
};

}  // namespace eng
