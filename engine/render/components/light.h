/*
 * Declares a point, spot or directional light, placed and aimed by its object's transform.
 */
#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/frame/light_desc.h"

namespace eng {

class Light : public Component {
 public:
  int lightType = 0;  // 0 point, 1 spot, 2 directional
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  float innerSpotAngle = 21;
  bool shadows = false;
  // desc() hands this out as a raw pointer, so the texture must stay owned while a description is
  // in use.
  std::shared_ptr<Texture2D> cookie;

  LightDesc desc() const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
