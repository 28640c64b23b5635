#include "engine/render/assets/render_texture.h"

#include <algorithm>
#include <atomic>

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)), depthBits_(depthBits), name_(std::move(name)) {
  // Ids are never reused, so a stale id in a draw list shows nothing rather than another view.
  static std::atomic<uint32_t> counter{0};
  id_ = ++counter;
}

}  // namespace eng
