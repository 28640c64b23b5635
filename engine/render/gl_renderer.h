#pragma once
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/batch/copy_groups.h"
#include "engine/render/frame/frustum.h"
#include "engine/render/frame/occlusion_buffer.h"
#include "engine/render/frame/renderer.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/post/gl_post.h"

namespace eng {

// Forward shading over OpenGL 3.3 or OpenGL ES 3.0: each camera draws into an HDR target (opaque
// things, then particles and transparent things back to front, each fogged by its own distance,
// nothing past where the fog hides all), the post chain turns it into the final picture in the
// camera's target, and the interface is drawn over the screen last.
class GlRenderer final : public Renderer {
 public:
  GlRenderer();
  ~GlRenderer() override;
  bool init();

  bool hasGpu() const override { return true; }
  const FrameStats& renderFrame(const RenderFrame& frame) override;
  bool readScreen(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void finish() override { glFinish(); }
  void prepare(const RenderFrame& frame) override;

 private:
  static constexpr int kMaxLightsPerDraw = 8;
  // Across the widest flashlight cone (70 degrees) a texel is under 4 mm at two metres; 1024
  // cost software GL a third more for shadows no one could tell apart.
  static constexpr int kShadowSize = 768;

  // The lights of the frame in the form the shader takes them.
  struct GpuLight {
    Vec4 position, color, direction, spot;
    const LightDesc* desc;
  };
  // The pipeline's fog, which every surface and particle applies to itself.
  struct Fog {
    bool on = false;
    Vec3 color{0};  // linear
    float density = 0, startDistance = 0;
    // Where the fog hides everything: the far plane is pulled in to it.
    float opaqueDistance() const;
  };
  using Queued = QueuedDraw;

  void prepareLights(const RenderFrame& frame);
  void prepareFog(const RenderFrame& frame);
  void renderShadowMap(const RenderFrame& frame);
  void renderCamera(const RenderFrame& frame, const CameraView& camera);
  // Solid draws, copies of one mesh near one another in one call each.
  void drawOpaque();
  // One queued thing, or copies of one mesh in one material drawn in one call.
  void drawSurface(std::span<const Queued* const> copies);
  void drawSurface(const Queued& q) {
    const Queued* one = &q;
    drawSurface({&one, 1});
  }
  // The copies' matrices into the copy buffer and onto the bound vertex array.
  void placeCopies(std::span<const Queued* const> copies);
  // Leaves out of the queues what the nearest solid things hide from this camera.
  void cullHidden(const Mat4& viewProj, float nearClip);
  // A surface program with the handles of what every draw sets on it.
  struct SurfaceForm {
    GlProgram* program = nullptr;
    int cameraPass = 0;  // the camera pass it was last set up for
    GLint model, normalMatrix, uvTransform, color, emission, noiseStrength, noiseScale, noiseDrift, softEdge, detail, shine, fogTint;
    GLint lightPos, lightColor, lightDir, lightSpot;
  };
  // The surface program for a material, with this camera's values set on it.
  SurfaceForm* surfaceProgram(const Material& m, int lightCount, bool torchReaches, bool copies, bool skinned);
  void placeBones(const std::vector<Mat4>& bones);
  void setCameraUniforms(GlProgram& p);
  // The lights that reach a thing, most important first, into order_; then onto a program.
  void chooseLights(const BoundingBox& bounds);
  void bindLights(const SurfaceForm& form);
  void drawParticles(const ParticleDraw& draw, const CameraView& camera, const Mat4& viewProj);
  void drawUi(const UiDrawList& ui, int width, int height);
  void applyBlend(const Material& m);
  GLuint surfaceTexture(const Texture2D* t);  // white when there is none
  // The camera's HDR picture; `keepsAlpha` for one laid over what is under it.
  GlTarget& sceneTarget(int width, int height, bool keepsAlpha);
  // Every form of every draw of a prepared frame, into a picture of that size and format.
  void prepareSurfaces(const RenderFrame& frame, const GlTarget& scene);
  // While a frame is prepared: whether the flashlight reaches every draw, or none.
  std::optional<bool> torchForced_;
  GlTarget prepared_;  // where the post-processing of a prepared frame goes

  GlProgramVariants surfaces_;
  std::unordered_map<GlProgram*, SurfaceForm> surfaceForms_;
  GlStateCache state_;
  GlProgram* currentSurface_ = nullptr;  // the program in use while surfaces are drawn
  GlProgramVariants depth_;
  GlProgram particle_, ui_;
  GlPostChain post_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  std::unordered_map<uint32_t, std::unique_ptr<GlTarget>> renderTextures_;
  struct SceneTarget {
    std::unique_ptr<GlTarget> target;
    int64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, SceneTarget> sceneTargets_;
  GlTraffic traffic_;
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  GLuint white_ = 0, white3d_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0, quadIndices_ = 0;
  std::shared_ptr<Texture2D> particleDot_;

  std::vector<GpuLight> lights_;   // all but the flashlight
  const LightDesc* torch_ = nullptr;  // the spot with the shadow map and the cookie
  GpuLight torchGpu_{};
  bool shadowValid_ = false;
  Mat4 spotMatrix_{1};
  Frustum torchReach_{Mat4(1)};  // what the flashlight can light: its cone out to its range
  // What the surface programs need from the camera being drawn.
  struct CameraUniforms {
    Mat4 viewProj{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec3 ambient{0};
  } camera_;
  Fog fog_;
  int cameraPass_ = 0;
  std::vector<Queued> opaque_, transparent_, shadowCasters_;
  CopyGroups copies_;
  std::vector<float> copyData_;
  GLuint copyVbo_ = 0;
  GLuint bonesUbo_ = 0;
  // The nearest solid draws up to this many triangles are drawn into the occlusion buffer: enough
  // for the walls round the camera, cheap next to what they hide.
  static constexpr int kOccluderTriangles = 10000;
  OcclusionBuffer occlusion_;
  std::vector<float> stream_;
  std::vector<int> order_;
  bool pointLightsOnly_ = false;  // of order_
  int64_t frame_ = 0;
  float time_ = 0;  // the frame's seconds, for what drifts
  int screenWidth_ = 0, screenHeight_ = 0;
  FrameStats stats_;
};

}  // namespace eng
