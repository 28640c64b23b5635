#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/frame/post_volume.h"
#include "engine/scene/registry.h"

namespace eng {

// Where a post-processing profile applies: the whole scene when global, else inside a box
// around the object, fading in over the blend distance. Code that drives effects (the static
// when the doctor is seen) changes the profile's overrides directly.
class PostProcessVolume : public Component {
 public:
  bool isGlobal = true;
  Vec3 size{10, 10, 10};
  float blendDistance = 0;
  float weight = 1;
  float priority = 0;
  std::shared_ptr<PostProfile> profile = std::make_shared<PostProfile>();

  PostVolumeDesc desc() const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

// A profile written inline in a scene:
//   {"filmGrain": {"intensity": 0.3}, "colorAdjustments": {"saturation": -30, "contrast": 15},
//    "vignette": {"intensity": 0.45}, "bloom": {"intensity": 0.7, "threshold": 1},
//    "chromaticAberration": {"intensity": 0.1}, "lensDistortion": {"intensity": -0.2}}
std::string readValue(const Json& j, std::shared_ptr<PostProfile>& out, LoadContext& ctx);

// The pipeline's fog, set up by the scene: colour, density per metre and where it starts.
class Fog : public Component {
 public:
  Color color{0.035f, 0.045f, 0.05f, 1};
  float density = 0.06f;
  float startDistance = 1.5f;

 protected:
  void onEnable() override;
};

}  // namespace eng
