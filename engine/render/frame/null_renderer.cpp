/*
 * A renderer that draws nothing: it reports no GPU, but still runs markVisible and counts the
 * frame's cameras.
 */
#include "engine/render/frame/renderer.h"

namespace eng {
namespace {

class NullRenderer final : public Renderer {
 public:
  bool hasGpu() const override { return false; }
  const FrameStats& renderFrame(const RenderFrame& frame) override {
    stats_.drawCalls = stats_.triangles = 0;
    stats_.camerasDrawn = static_cast<int>(frame.cameras.size());
    markVisible(frame, stats_);
    // The reference is to the member, so the next frame overwrites what it shows.
    return stats_;
  }
  bool readScreen(std::vector<uint8_t>&, int&, int&) override { return false; }
  void finish() override {}

 private:
  FrameStats stats_;
};

}  // namespace

std::unique_ptr<Renderer> makeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace eng
