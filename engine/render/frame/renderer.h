#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/frame/render_frame.h"

namespace eng {

// Draws frames. The GL renderer needs a current OpenGL 3.3 context; the null renderer draws
// nothing but still works out what each camera sees, so the game runs the same headless.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual bool hasGpu() const = 0;
  virtual const FrameStats& renderFrame(const RenderFrame& frame) = 0;
  // The screen as the last frame left it: RGBA, rows from the top. False without a GPU.
  virtual bool readScreen(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Waits until the GPU has carried out everything asked of it so far, for timing a frame.
  virtual void finish() = 0;
  // Gets ready to draw what the frame holds from anywhere, drawing nothing that is seen: every
  // mesh and texture on the GPU, every shader form its draws can need (with the flashlight on
  // or off, one by one or as copies) built and run once, so that none holds up a frame later.
  virtual void prepare(const RenderFrame& frame) { (void)frame; }
};

std::unique_ptr<Renderer> makeNullRenderer();
// Null (with the reason in the log) when the context lacks what the renderer needs.
std::unique_ptr<Renderer> makeGlRenderer();

}  // namespace eng
