#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Writes RGBA pixels, rows from the top, as a PNG; false (and an error in the log) on failure.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace eng
