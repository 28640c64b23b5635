#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/frame/camera_view.h"

namespace eng {

// A point of view the scene is drawn from. Several may be on at once; lower depth draws first.
// Screen points here are the input's: pixels with the origin at the bottom-left, y up.
class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClip = 0.1f;
  float farClip = 200;
  bool orthographic = false;
  float orthographicSize = 5;
  float depth = 0;
  Color background{0, 0, 0, 1};
  int clearFlags = 0;  // 0 solid colour, 1 depth only, 2 nothing
  bool postProcessing = true;
  // See CameraView::pictureScale.
  float pictureScale = 1;
  std::vector<std::string> cullingLayers;  // empty: every layer
  Vec4 viewportRect{0, 0, 1, 1};           // x, y (from the bottom-left), width, height as fractions
  std::shared_ptr<RenderTexture> targetTexture;  // none: the screen

  CameraView view() const;
  CameraRay screenPointToRay(Vec2 screenPoint) const;
  Vec3 worldToScreenPoint(const Vec3& world) const;
  Vec3 screenToWorldPoint(const Vec3& screenPoint) const;

  // The enabled camera of the first active object tagged "MainCamera".
  static Camera* main(World& world);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
