#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

// What the game takes from a glTF binary (.glb): the node tree, triangle meshes, materials
// with their base-colour pictures, skins and animations, as plain data checked on reading.
// Renderers build meshes from it and the clip reader builds clips from it; neither sees the
// file's own layout.
//
// glTF's space is right-handed, its x the asset's left; ours is left-handed, x to the right
// (y up, z forward in both). Everything is read mirrored in x, so that an asset's front stays
// at +z and its right side comes to +x: points, normals and translations negate x and rotations
// negate their y and z. A triangle counter-clockwise seen from its front in the file's space is
// so in ours too: mirrored points in a mirrored space keep their order.
struct GltfNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 translation{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  int mesh = -1;
  int skin = -1;
  Mat4 local() const;
};

struct GltfPrimitive {
  std::vector<Vec3> positions, normals;  // normals empty when the file gives none
  std::vector<Vec2> uvs;                 // empty when the file gives none; v runs up, as ours do
  std::vector<glm::u8vec4> joints;       // with weights, for a skinned mesh
  std::vector<Vec4> weights;
  std::vector<uint32_t> indices;         // triangles
  int material = -1;
};

struct GltfMesh {
  std::string name;
  std::vector<GltfPrimitive> primitives;
};

struct GltfMaterial {
  std::string name;
  Color baseColor;
  int baseColorImage = -1;
  Color emissive{0, 0, 0, 1};
  float roughness = 1;
  bool doubleSided = false;
  bool blend = false;  // alpha blended
};

struct GltfSkin {
  std::vector<int> joints;  // nodes
  std::vector<Mat4> inverseBind;
};

struct GltfChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = 0;
  Path path = Path::Translation;
  bool step = false;  // held between keys instead of blended
  std::vector<float> times;
  std::vector<Vec4> values;  // xyz, or a quaternion's xyzw
};

struct GltfAnimation {
  std::string name;
  std::vector<GltfChannel> channels;
  std::string settings;  // the text of its "clip" extra: how the clip plays, its events
};

struct GltfDocument {
  std::vector<GltfNode> nodes;
  std::vector<GltfMesh> meshes;
  std::vector<GltfMaterial> materials;
  std::vector<std::shared_ptr<Texture2D>> images;
  std::vector<GltfSkin> skins;
  std::vector<GltfAnimation> animations;

  // "Hips/Spine/Neck" for Neck under `root` (the path starts below it); empty when `node` is
  // not under `root` (-1: the top of the tree, so the path starts at the topmost node).
  std::string pathOf(int node, int root = -1) const;
  // Where a node sits in the tree's space: its parents' transforms times its own.
  Mat4 worldOf(int node) const;
};

// Meshes as bones can move them: at most this many joints a skin.
inline constexpr int kMaxSkinJoints = 64;

// The document, or null with `error` saying what is wrong; the caller names the file.
std::shared_ptr<const GltfDocument> parseGlb(const std::vector<uint8_t>& bytes, std::string& error);
std::shared_ptr<const GltfDocument> readGlb(const std::string& file, std::string& error);

// Models by name from content/models/<name>.glb, each file read once; a file that cannot be
// read is reported once in the log, naming it, and gives null.
namespace gltf {
std::shared_ptr<const GltfDocument> find(std::string_view name);
bool exists(std::string_view name);
std::string pathOf(std::string_view name);
void forget();
}  // namespace gltf

}  // namespace eng
