#pragma once
#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

enum class LightType { Point, Spot, Directional };

// One switched-on light for this frame. Intensity multiplies the colour; range is where its
// light has faded to nothing; a spot's angle is its full cone, its inner angle where the
// falloff towards the edge begins.
struct LightDesc {
  LightType type = LightType::Point;
  Vec3 position{0};
  Vec3 direction{0, 0, 1};
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  float innerSpotAngle = 21;
  // The first spot that asks for shadows gets the shadow map.
  bool shadows = false;
  // A spot's projected pattern (the flashlight's lens and dirt); white where it is clear.
  const Texture2D* cookie = nullptr;
};

}  // namespace eng
