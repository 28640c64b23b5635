#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/assets/material.h"
#include "engine/render/assets/mesh.h"
#include "engine/render/assets/renderer_data.h"
#include "engine/render/frame/camera_view.h"
#include "engine/render/frame/frustum.h"
#include "engine/render/frame/light_desc.h"
#include "engine/render/frame/particle_simulation.h"
#include "engine/render/frame/post_volume.h"
#include "engine/ui/draw_list.h"

namespace eng {

// One submesh of one renderer with its material.
struct DrawItem {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  Mat4 world{1};
  int layer = 0;
  bool castShadows = true;
  // For a skinned mesh, each bone's placement in the mesh's space (then `world` places it).
  const std::vector<Mat4>* bones = nullptr;
};

struct ParticleDraw {
  const ParticleSimulation* particles = nullptr;
  const Material* material = nullptr;
  Mat4 emitter{1};  // places local-space particles
  int layer = 0;
};

// Everything one frame shows: gathered from the scene by whoever owns it, drawn by a
// Renderer. Pointers must stay valid until renderFrame returns.
struct RenderFrame {
  int width = 0, height = 0;  // the screen, pixels
  std::vector<CameraView> cameras;
  std::vector<LightDesc> lights;
  Color ambient{0.02f, 0.02f, 0.025f, 1};
  std::vector<DrawItem> items;
  std::vector<ParticleDraw> particles;
  std::vector<PostVolumeDesc> volumes;
  const RendererData* pipeline = nullptr;
  const UiDrawList* ui = nullptr;
  float time = 0;  // seconds; moves what drifts with time (the 3D noise)
  // The 3D view is drawn at this fraction of its size and its effects scale it up: the software
  // renderer's cost is mostly filling pixels. The interface is always drawn at full size.
  float renderScale = 1;

  void clear();
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
  int camerasDrawn = 0;
  // The render targets' bytes written out and read back this frame, as a tiled GPU moves them
  // between its tiles and memory (an estimate from their sizes; textures of surfaces not counted).
  double bytesWritten = 0, bytesRead = 0;
  // Per item and per particle draw of the frame: whether any camera saw it.
  std::vector<uint8_t> itemVisible;
  std::vector<uint8_t> particlesVisible;
};

// Frustum tests of every item and particle draw against every camera.
void markVisible(const RenderFrame& frame, FrameStats& stats);
// What one camera can see: the layers it draws and its view volume.
class CameraCull {
 public:
  CameraCull(const CameraView& camera, Vec2 targetSize);
  bool sees(int layer, const BoundingBox& worldBox) const {
    return layer >= 0 && layer <= 31 && (mask_ & (1u << layer)) && frustum_.intersects(worldBox);
  }

 private:
  Frustum frustum_;
  uint32_t mask_;
};
Vec2 targetSizeOf(const CameraView& camera, const RenderFrame& frame);

}  // namespace eng
