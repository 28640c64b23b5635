#pragma once
#include <array>

#include "engine/render/camera_view.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_resources.h"
#include "engine/render/post_volume.h"

namespace eng {

struct FogParams {
  bool on = false;
  Color color;
  float density = 0;
  float startDistance = 0;
};

// Turns a camera's HDR picture into what the player sees: the fog pass, then bloom, depth of
// field, lens distortion, colour fringing, colour adjustments, tone mapping, vignette and
// grain, written into whatever framebuffer and viewport the caller has bound.
class GlPostChain {
 public:
  GlPostChain();
  bool init();
  // `post` null: the camera has no post-processing (the fog still applies). Returns the
  // number of draw calls.
  // Every call draws a new grain.
  int apply(const GlTarget& scene, const CameraView& camera, const PostSettings* post, const FogParams& fog,
            GLuint outputFbo, const Vec4& outputViewport, bool blendOver);

 private:
  int bloom(const GlTarget& scene, const Bloom& b);
  int depthOfField(const GlTarget& scene, const CameraView& camera, const DepthOfField& d);
  void drawFullScreen();

  GlProgram prefilter_, down_, up_, dof_;
  GlProgramVariants composite_;
  static constexpr int kBloomLevels = 5;
  std::array<GlTarget, kBloomLevels> bloomDown_, bloomUp_;
  GLuint bloomResult_ = 0;
  GlTarget dofTarget_;
  GLuint emptyVao_ = 0;
  uint32_t grainFrame_ = 0;
};

}  // namespace eng
