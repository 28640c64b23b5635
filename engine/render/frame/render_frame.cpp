/*
 * Empties a frame for refilling and works out which items and particle draws at least one camera
 * sees. markVisible builds a CameraCull from each camera and its target size, then fills flags
 * that run parallel to the frame's lists.
 */
#include "engine/render/frame/render_frame.h"

#include "engine/render/assets/render_texture.h"

namespace eng {

// Size, ambient, pipeline, time and renderScale keep their values from the frame before.
void RenderFrame::clear() {
  cameras.clear();
  lights.clear();
  items.clear();
  particles.clear();
  volumes.clear();
  ui = nullptr;
}

Vec2 targetSizeOf(const CameraView& c, const RenderFrame& f) {
  if (c.target) return {c.target->width(), c.target->height()};
  return {f.width, f.height};
}

CameraCull::CameraCull(const CameraView& c, Vec2 size)
    : frustum_(c.projectionMatrix(c.aspect(size)) * c.viewMatrix()), mask_(c.cullingMask) {}

void markVisible(const RenderFrame& f, FrameStats& s) {
  s.itemVisible.assign(f.items.size(), 0);
  s.particlesVisible.assign(f.particles.size(), 0);
  for (const CameraView& c : f.cameras) {
    const CameraCull cull(c, targetSizeOf(c, f));
    for (size_t i = 0; i < f.items.size(); ++i) {
      const DrawItem& it = f.items[i];
      // A flag set by an earlier camera spares the test; an item without a mesh stays 0.
      if (!s.itemVisible[i] && it.mesh && cull.sees(it.layer, it.mesh->bounds().transformed(it.world))) s.itemVisible[i] = 1;
    }
    for (size_t i = 0; i < f.particles.size(); ++i) {
      const ParticleDraw& p = f.particles[i];
      if (!s.particlesVisible[i] && p.particles && cull.sees(p.layer, p.particles->bounds())) s.particlesVisible[i] = 1;
    }
  }
}

}  // namespace eng
