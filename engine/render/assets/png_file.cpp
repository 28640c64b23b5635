/*
 * Checks that the buffer covers the picture, then has stb_image_write save it as tightly packed
 * RGBA.
 */
#include "engine/render/assets/png_file.h"

#include <stb_image_write.h>

#include "engine/core/log.h"

namespace eng {

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widening before multiplying keeps a large picture's byte count from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    log::error("No picture to write to " + file);
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::error("Cannot write " + file);
    return false;
  }
  return true;
}

}  // namespace eng
