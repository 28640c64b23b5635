#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class RenderTexture;

// A part of the target in fractions of its size, origin at the top-left like screen points.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};

enum class ClearMode { SolidColor, DepthOnly, Nothing };

struct CameraRay {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};
  Vec3 at(float distance) const { return origin + direction * distance; }
};

// Everything the renderer needs to know about one camera this frame. Screen points are in
// pixels of the camera's target with the origin at the top-left, as input events give them;
// their z is the distance in front of the camera, along its view direction.
struct CameraView {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  bool orthographic = false;
  float fieldOfView = 60;       // vertical, degrees
  float orthographicSize = 5;   // half the view's height, world units
  float nearClip = 0.3f;
  float farClip = 1000;
  ViewportRect viewport;
  ClearMode clear = ClearMode::SolidColor;
  Color background{0, 0, 0, 1};
  float depth = 0;              // lower draws first
  uint32_t cullingMask = ~0u;   // bit n: layer n is drawn
  bool postProcessing = false;
  // The share of its size the camera's picture is drawn at before its effects scale it up (on
  // the screen, times the frame's own 3D view share): a picture that is blurred all over, as
  // the title menu's backdrop is, loses nothing drawn smaller and costs a quarter at half.
  float pictureScale = 1;
  const RenderTexture* target = nullptr;  // null: the screen

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  Vec3 forward() const { return rotation * kForward; }

  // The camera's pixel rectangle in a target of this size: x, y from the top-left, w, h.
  Vec4 pixelRect(Vec2 targetSize) const;
  float aspect(Vec2 targetSize) const;

  CameraRay screenPointToRay(Vec2 point, Vec2 targetSize) const;
  Vec3 screenToWorldPoint(const Vec3& point, Vec2 targetSize) const;
  Vec3 worldToScreenPoint(const Vec3& world, Vec2 targetSize) const;
};

}  // namespace eng
