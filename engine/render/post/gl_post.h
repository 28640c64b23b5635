#pragma once
#include "engine/render/frame/camera_view.h"
#include "engine/render/frame/post_volume.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"

namespace eng {

// Turns a camera's HDR picture, fogged already by its surfaces, into what the player sees: bloom,
// depth of field, lens distortion, colour fringing, colour adjustments, tone mapping, vignette and
// grain, written into whatever framebuffer and viewport the caller has bound.
class GlPostChain {
 public:
  GlPostChain();
  bool init();
  // `post` null: the camera has no post-processing. Returns the number of draw calls.
  // Every call draws a new grain.
  // Adds the bytes its pictures move to `traffic`.
  int apply(const GlTarget& scene, const CameraView& camera, const PostSettings* post, GLuint outputFbo,
            const Vec4& outputViewport, bool blendOver, GlTraffic& traffic);

 private:
  // `vignette` goes into the glow's alpha, for the picture to darken by. Returns the draw calls:
  // none when the picture is too small for a glow.
  int bloom(const GlTarget& scene, const Bloom& b, const Vec4& vignette, GlTraffic& traffic);
  int depthOfField(const GlTarget& scene, const CameraView& camera, const DepthOfField& d, GlTraffic& traffic);
  void drawFullScreen();

  GlProgram prefilter_, down_, up_, dof_;
  GlProgramVariants composite_;
  static constexpr int kBloomLevels = 4;  // a quarter of the picture down to a thirty-second
  GlTarget bloomQuarter_, bloomLevels_, bloomGlow_;  // the finest level, the coarser ones side by side, their sum
  GlTarget dofTarget_;
  GLuint emptyVao_ = 0;
  uint32_t grainFrame_ = 0;
};

}  // namespace eng
