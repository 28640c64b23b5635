#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/assets/mesh.h"

namespace eng {

// Props are written as text, one standard shape per line, each a part of one mesh:
//
//   # a ceiling lamp: the shade takes the renderer's first material, the bulb the second
//   cylinder size 0.5 0.12 0.5 at 0 0 0
//   sphere   size 0.16 0.16 0.16 at 0 -0.08 0 part 1
//
// Shapes: box, sphere, cylinder, capsule, plane, quad. `size` is the shape's bounding size
// (default 1 1 1), `at` its centre, `rotate` Euler angles in degrees, `part` the submesh.
// A line that cannot be read is reported with its number and left out.
std::shared_ptr<Mesh> parseMeshText(std::string_view text, std::string name, std::string& errors);

// Reads a file in that format; a missing file gives null and an error in the log.
std::shared_ptr<Mesh> loadMeshFile(const std::filesystem::path& file);

}  // namespace eng
