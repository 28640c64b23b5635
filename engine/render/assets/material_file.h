#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/assets/material.h"

namespace eng {

// Materials are written as JSON, every key optional:
//   { "shading": "lit" | "unlit" | "particle", "color": [r, g, b, a], "texture": "plaster",
//     "tiling": [u, v], "emission": [r, g, b], "emissive": true, "smoothness": 0.2,
//     "transparent": true, "renderQueue": 2000, "doubleSided": false, "floats": {"_Name": 1} }
// Textures are named and found through `findTexture`. Every problem is reported in `errors`
// and the value keeps its default.
using TextureFinder = std::function<std::shared_ptr<Texture2D>(std::string_view)>;
std::shared_ptr<Material> parseMaterialJson(std::string_view text, std::string name, const TextureFinder& findTexture,
                                            std::string& errors);

std::shared_ptr<Material> loadMaterialFile(const std::filesystem::path& file, const TextureFinder& findTexture);

}  // namespace eng
