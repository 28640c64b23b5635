#pragma once
#include <vector>

#include "engine/render/assets/bounding_box.h"
#include "engine/render/frame/post_profile.h"

namespace eng {

// A region where a profile applies: everywhere when global, else inside its box, fading in
// over `blendDistance` outside it. Higher priority blends over lower.
struct PostVolumeDesc {
  const PostProfile* profile = nullptr;
  bool global = true;
  BoundingBox box;
  float blendDistance = 0;
  float weight = 1;
  float priority = 0;
};

// The effect values one camera ends up with: every kind of override, each holding its
// defaults blended with what the volumes around `cameraPosition` give.
struct PostSettings {
  FilmGrain filmGrain;
  ColorAdjustments colorAdjustments;
  Vignette vignette;
  LensDistortion lensDistortion;
  ChromaticAberration chromaticAberration;
  Bloom bloom;
  DepthOfField depthOfField;
};

PostSettings resolvePostSettings(const std::vector<PostVolumeDesc>& volumes, const Vec3& cameraPosition);

}  // namespace eng
