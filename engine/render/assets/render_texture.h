#pragma once
#include <cstdint>
#include <string>

namespace eng {

// A texture that a camera draws into and the interface can show (by id, see UiQuad). The GPU
// side is made by the renderer the first time a camera renders into it.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 24, std::string name = "RenderTexture");

  uint32_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  const std::string& name() const { return name_; }

 private:
  uint32_t id_;
  int width_, height_, depthBits_;
  std::string name_;
};

}  // namespace eng
