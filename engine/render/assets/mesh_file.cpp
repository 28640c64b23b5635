/*
 * Reads a mesh from text in which each line places one shape, named first and followed by words
 * with their numbers. For each line the shape is built at unit size, then a matrix sizes, turns
 * and moves it while it is appended to the submesh given by "part". A bad line is reported with
 * its number and left out, and the others still count. Loading from disk adds reading the file and
 * logging the problems.
 */
#include "engine/render/assets/mesh_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace eng {
namespace {

bool readVec3(std::istringstream& in, Vec3& out) { return static_cast<bool>(in >> out.x >> out.y >> out.z); }

constexpr int kRoundSegments = 24;  // round shapes' steps around, unless a line says otherwise

// The unit shape for a name, built at the given bounding size; round ones with `segments`
// steps around (a sphere with two thirds as many from pole to pole).
bool makeShape(const std::string& shape, const Vec3& size, int segments, Mesh& out, Vec3& scale) {
  scale = size;
  if (shape == "box") out = Mesh::box(Vec3(1));
  else if (shape == "sphere") out = Mesh::sphere(0.5f, std::max(2, (segments * 2 + 2) / 3), segments);
  else if (shape == "cylinder") out = Mesh::cylinder(0.5f, 1, segments);
  else if (shape == "plane") {
    out = Mesh::plane(1);
    // A plane has no thickness, so its y size is ignored. A 0 there would flatten the matrix and
    // spoil the normals; the quad's z below is the same case.
    scale.y = 1;
  } else if (shape == "quad") {
    out = Mesh::quad();
    scale.z = 1;
  } else if (shape == "capsule") {
    // Built at its true proportions so that stretching it does not flatten the caps.
    const float diameter = std::min(size.x, size.z);
    // Size (2, 3, 2) has diameter 2, so the capsule is built 1.5 high and 1 wide, and scaling by 2
    // gives the full 3. A diameter of 0 would divide by zero, hence the fixed 2.
    out = Mesh::capsule(0.5f, diameter > 0 ? size.y / diameter : 2, segments);
    scale = Vec3(size.x, diameter, size.z);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<Mesh> parseMeshText(std::string_view text, std::string name, std::string& errors) {
  auto mesh = std::make_shared<Mesh>(name);
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) { errors += name + " line " + std::to_string(number) + ": " + why + "\n"; };
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string shape;
    // Blank and comment-only lines are skipped but already counted, so reported numbers match the
    // text.
    if (!(in >> shape)) continue;
    Vec3 size(1), at(0), rotate(0);
    int part = 0, segments = kRoundSegments;
    std::string key;
    bool ok = true;
    while (ok && in >> key) {
      if (key == "size") ok = readVec3(in, size);
      else if (key == "at") ok = readVec3(in, at);
      else if (key == "rotate") ok = readVec3(in, rotate);
      else if (key == "part") ok = static_cast<bool>(in >> part) && part >= 0 && part < 16;
      else if (key == "segments") ok = static_cast<bool>(in >> segments) && segments >= 3 && segments <= 64;
      else {
        fail("unknown word \"" + key + "\"");
        ok = false;
        // Clearing the word keeps the check below from adding a second message for it.
        key.clear();
      }
      if (!ok && !key.empty())
        fail("\"" + key + "\" needs " +
             (key == "part" ? "a number from 0 to 15" : key == "segments" ? "a number from 3 to 64" : "three numbers"));
    }
    if (!ok) continue;
    Mesh piece;
    Vec3 scale;
    if (!makeShape(shape, size, segments, piece, scale)) {
      fail("unknown shape \"" + shape + "\"");
      continue;
    }
    // Applied from right to left: scale, rotate, move. Scaling after the turn would stretch the
    // shape along the wrong axes, and moving first would swing it around the origin.
    const Mat4 m = glm::translate(Mat4(1), at) * glm::mat4_cast(eulerToQuat(rotate)) * glm::scale(Mat4(1), scale);
    mesh->append(piece, m, part);
  }
  // Only reported: the caller still gets the mesh, empty.
  if (mesh->vertices.empty()) errors += name + ": no shapes\n";
  return mesh;
}

std::shared_ptr<Mesh> loadMeshFile(const std::filesystem::path& file) {
  std::string error;
  const auto text = readWholeFile(file.string(), error);
  if (!text) {
    log::error(isMissingFileError(file.string()) ? "Mesh file not found: " + file.string() : "Mesh file " + error);
    return nullptr;
  }
  std::string errors;
  auto mesh = parseMeshText(*text, file.stem().string(), errors);
  if (!errors.empty()) log::warning("Mesh " + file.string() + ":\n" + errors);
  return mesh;
}

}  // namespace eng
