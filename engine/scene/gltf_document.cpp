/*
 * Reads glTF binary models into GltfDocument and keeps them by name. gltf::find looks in a cache
 * guarded by a mutex and on a miss goes through readGlb and parseGlb, where tinygltf unpacks the
 * bytes and convert turns its model into our plain data, mirrored in x. The helpers under convert
 * throw a Fault at the first thing they refuse, and parseGlb turns that into null and an error
 * text. The tree walks of GltfDocument have no guard against loops of their own and rely on
 * convert having refused them.
 */
#include "engine/scene/gltf_document.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/content.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Reading stops at the first fault: the message says where, the caller names the file.
struct Fault {
  std::string message;
};

// Call it only beneath parseGlb, whose catch turns the Fault into an error text. As it does not
// return, the code after a failed test can take the tested condition as met.
[[noreturn]] void fail(std::string message) { throw Fault{std::move(message)}; }

// Bytes taken by one number of the type. 0 marks a type that is not read, such as double, and
// readAccessor refuses it.
int componentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
  }
  return 0;
}

// Wider types are copied out with memcpy because their bytes need not be aligned in the buffer.
// Normalized integers map to 0..1 or -1..1: an unsigned byte of 255 gives 1, and a signed -128
// gives about -1.008, which is clamped to -1. The 32-bit integer types ignore `normalized`.
float component(const unsigned char* p, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? p[0] / 255.f : p[0];
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      const auto v = static_cast<int8_t>(p[0]);
      return normalized ? std::max(v / 127.f, -1.f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v; std::memcpy(&v, p, 2);
      return normalized ? v / 65535.f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v; std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.f, -1.f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t v; std::memcpy(&v, p, 4); return static_cast<float>(v); }
    case TINYGLTF_COMPONENT_TYPE_INT: { int32_t v; std::memcpy(&v, p, 4); return static_cast<float>(v); }
  }
  return 0;
}

// The values of one accessor, `width` numbers each, whatever their stored type; every byte it
// reads is checked to lie within its buffer.
std::vector<float> readAccessor(const tinygltf::Model& m, int index, int width, const std::string& what) {
  if (index < 0 || index >= static_cast<int>(m.accessors.size())) fail(what + ": no accessor " + std::to_string(index));
  const tinygltf::Accessor& a = m.accessors[index];
  const int size = componentSize(a.componentType);
  const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  // The width must match exactly, since callers step through the result `width` numbers at a time.
  // An unknown accessor type has a count of -1 and fails here too.
  if (size == 0 || n != width) fail(fmt::format("{}: accessor {} holds {} numbers a value, expected {}", what, index, n, width));
  std::vector<float> out(a.count * static_cast<size_t>(width), 0.f);
  if (a.bufferView < 0) return out;  // all zeros, as the format says
  if (a.bufferView >= static_cast<int>(m.bufferViews.size())) fail(what + ": no buffer view " + std::to_string(a.bufferView));
  const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) fail(what + ": no buffer " + std::to_string(v.buffer));
  const std::vector<unsigned char>& data = m.buffers[v.buffer].data;
  const size_t element = static_cast<size_t>(size) * width;
  // A stride of 0 means the values are packed one after another.
  const size_t stride = v.byteStride ? v.byteStride : element;
  const size_t start = v.byteOffset + a.byteOffset;
  const size_t viewEnd = v.byteOffset + v.byteLength;
  // The last value needs its own bytes but no full stride after it: three positions of 12 bytes at
  // stride 16 from offset 0 end at 16 * 2 + 12 = 44, so a view of 44 bytes is enough. An empty
  // accessor skips the test, because count - 1 would wrap round.
  if (a.count > 0 && (stride < element || viewEnd > data.size() || start + stride * (a.count - 1) + element > viewEnd))
    fail(fmt::format("{}: accessor {} reaches past the end of its buffer", what, index));
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < width; ++c) out[i * width + c] = component(&data[start + i * stride + c * size], a.componentType, a.normalized);
  return out;
}

// N has to be the number of components V can be indexed by. The division leaves no remainder, as
// readAccessor gives N numbers a value.
template <class V, int N>
std::vector<V> readVectors(const tinygltf::Model& m, int index, const std::string& what) {
  const std::vector<float> f = readAccessor(m, index, N, what);
  std::vector<V> out(f.size() / N);
  for (size_t i = 0; i < out.size(); ++i)
    for (int c = 0; c < N; ++c) out[i][c] = f[i * N + c];
  return out;
}

// Gives the accessor's index, or -1 for an attribute the primitive does not have; callers test the
// sign.
int attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

GltfPrimitive readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const std::string& where) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) fail(where + ": only triangles are drawn");
  GltfPrimitive out;
  const int position = attribute(p, "POSITION");
  if (position < 0) fail(where + ": has no POSITION");
  out.positions = readVectors<Vec3, 3>(m, position, where + " POSITION");
  for (Vec3& v : out.positions) v.x = -v.x;
  const size_t n = out.positions.size();
  // One index picks a vertex from all the arrays at once, so each attribute present must have as
  // many values as there are positions.
  auto sameCount = [&](size_t count, const char* name) {
    if (count != n) fail(fmt::format("{}: {} has {} values for {} positions", where, name, count, n));
  };
  if (int a = attribute(p, "NORMAL"); a >= 0) {
    sameCount((out.normals = readVectors<Vec3, 3>(m, a, where + " NORMAL")).size(), "NORMAL");
    for (Vec3& v : out.normals) v.x = -v.x;
  }
  if (int a = attribute(p, "TEXCOORD_0"); a >= 0) {
    out.uvs = readVectors<Vec2, 2>(m, a, where + " TEXCOORD_0");
    sameCount(out.uvs.size(), "TEXCOORD_0");
    // Goes with the row flip in readImage: v = 0, the file's top row, becomes 1, the top of a
    // picture stored bottom row first.
    for (Vec2& uv : out.uvs) uv.y = 1 - uv.y;  // the file's pictures start at the top
  }
  const int joints = attribute(p, "JOINTS_0"), weights = attribute(p, "WEIGHTS_0");
  // True when just one of the two is missing. From here on, testing `joints` alone is enough.
  if ((joints < 0) != (weights < 0)) fail(where + ": JOINTS_0 and WEIGHTS_0 come together");
  if (joints >= 0) {
    const std::vector<Vec4> j = readVectors<Vec4, 4>(m, joints, where + " JOINTS_0");
    out.weights = readVectors<Vec4, 4>(m, weights, where + " WEIGHTS_0");
    sameCount(j.size(), "JOINTS_0");
    sameCount(out.weights.size(), "WEIGHTS_0");
    out.joints.resize(n);
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < 4; ++c) {
        // The range is tested while the joint is still a float, before the cast to uint8_t, which
        // cannot hold more than 255. With a limit of 64, joints 0 to 63 pass.
        if (j[i][c] < 0 || j[i][c] >= kMaxSkinJoints) fail(fmt::format("{}: joint {} of vertex {} is not one of {} joints", where, j[i][c], i, kMaxSkinJoints));
        out.joints[i][c] = static_cast<uint8_t>(j[i][c]);
      }
  }
  if (p.indices >= 0) {
    const std::vector<float> idx = readAccessor(m, p.indices, 1, where + " indices");
    out.indices.reserve(idx.size());
    for (float f : idx) {
      // With 24 positions, indices 0 to 23 pass. Testing here means that each index stored can be
      // used on the vertex arrays directly.
      if (f < 0 || f >= static_cast<float>(n)) fail(fmt::format("{}: index {} names no vertex of {}", where, f, n));
      out.indices.push_back(static_cast<uint32_t>(f));
    }
  } else {
    // Without indices the vertices are taken in their stored order: six positions give 0 to 5, two
    // triangles.
    out.indices.resize(n);
    for (size_t i = 0; i < n; ++i) out.indices[i] = static_cast<uint32_t>(i);
  }
  // Stands after both branches so that it covers listed and generated indices alike.
  if (out.indices.size() % 3 != 0) fail(where + ": its indices do not make whole triangles");
  out.material = p.material;
  // A negative number means no material and is kept as it is.
  if (out.material >= static_cast<int>(m.materials.size())) fail(where + ": no material " + std::to_string(out.material));
  return out;
}

// {1, 0.5, 0} becomes (1, 0.5, 0) with the given alpha, and a fourth number replaces that alpha.
// Fewer than three numbers give black.
Color colorOf(const std::vector<double>& v, float alpha = 1) {
  Color c(0, 0, 0, alpha);
  if (v.size() >= 3) c = Color(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), alpha);
  if (v.size() >= 4) c.a = static_cast<float>(v[3]);
  return c;
}

std::shared_ptr<Texture2D> readImage(const tinygltf::Image& image, int index) {
  const bool rgba8 = image.component == 4 && image.bits == 8 && image.pixel_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The byte count must match the size exactly, because the loop below copies whole rows without
  // further tests.
  if (!rgba8 || image.width <= 0 || image.height <= 0 ||
      image.image.size() != static_cast<size_t>(image.width) * image.height * 4)
    fail(fmt::format("image {} is not an 8-bit picture", index));
  auto t = std::make_shared<Texture2D>(image.width, image.height, image.name);
  // Rows from the bottom, as our textures have them.
  const size_t row = static_cast<size_t>(image.width) * 4;
  // In a picture 4 rows high, row 0 is filled from the file's row 3 and row 3 from its row 0.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(t->data() + row * y, image.image.data() + row * (image.height - 1 - y), row);
  return t;
}

GltfChannel readChannel(const tinygltf::Model& m, const tinygltf::Animation& a, const tinygltf::AnimationChannel& c,
                        const std::string& where) {
  GltfChannel out;
  if (c.target_node < 0 || c.target_node >= static_cast<int>(m.nodes.size())) fail(where + ": moves no node");
  out.node = c.target_node;
  // Numbers in one key: 3 for a translation or a scale, 4 for a quaternion. readAccessor refuses
  // an output of another width.
  int width = 3;
  if (c.target_path == "translation") out.path = GltfChannel::Path::Translation;
  else if (c.target_path == "rotation") out.path = GltfChannel::Path::Rotation, width = 4;
  else if (c.target_path == "scale") out.path = GltfChannel::Path::Scale;
  else fail(where + ": cannot animate \"" + c.target_path + "\"");
  if (c.sampler < 0 || c.sampler >= static_cast<int>(a.samplers.size())) fail(where + ": no sampler " + std::to_string(c.sampler));
  const tinygltf::AnimationSampler& s = a.samplers[c.sampler];
  // An empty name counts as LINEAR, the format's default. CUBICSPLINE is refused: it stores three
  // values a key, while `values` holds one for each time.
  if (s.interpolation == "STEP") out.step = true;
  else if (s.interpolation != "LINEAR" && !s.interpolation.empty()) fail(where + ": " + s.interpolation + " keys are not read");
  out.times = readAccessor(m, s.input, 1, where + " times");
  const std::vector<float> v = readAccessor(m, s.output, width, where + " values");
  if (out.times.empty() || v.size() != out.times.size() * width) fail(where + ": needs one value a key");
  // The comparisons are negated so that a NaN time fails as well. Times 0.2, 0.5 pass and 0, 0.5,
  // 0.5 do not, so neighbouring keys always have a span between them.
  for (size_t i = 0; i < out.times.size(); ++i)
    if (!(out.times[i] >= 0) || (i > 0 && !(out.times[i] > out.times[i - 1]))) fail(where + ": key times must rise from 0");
  out.values.resize(out.times.size());
  for (size_t i = 0; i < out.values.size(); ++i) {
    for (int k = 0; k < width; ++k) out.values[i][k] = v[i * width + k];
    if (out.path == GltfChannel::Path::Translation) out.values[i].x = -out.values[i].x;
    // Mirroring x leaves turns about x alone and reverses those about y and z. A quarter turn
    // about y, (0, 0.707, 0, 0.707) as xyzw, becomes (0, -0.707, 0, 0.707).
    if (out.path == GltfChannel::Path::Rotation) out.values[i].y = -out.values[i].y, out.values[i].z = -out.values[i].z;
  }
  return out;
}

// Each list keeps the file's order and length, because nodes, skins, channels and materials refer
// to other items by index. Leaving an item out would shift those after it.
std::shared_ptr<GltfDocument> convert(const tinygltf::Model& m) {
  auto doc = std::make_shared<GltfDocument>();
  const int nodes = static_cast<int>(m.nodes.size());
  // All the nodes must exist before the loop, as a node sets the parent of children that may come
  // later in the list.
  doc->nodes.resize(nodes);
  for (int i = 0; i < nodes; ++i) {
    const tinygltf::Node& n = m.nodes[i];
    GltfNode& g = doc->nodes[i];
    // An unnamed node 3 becomes "node3", so that paths from pathOf have no empty step.
    g.name = n.name.empty() ? "node" + std::to_string(i) : n.name;
    if (n.matrix.size() == 16) fail(fmt::format("node \"{}\": a matrix in place of translation, rotation and scale", g.name));
    if (n.translation.size() == 3) g.translation = Vec3(-n.translation[0], n.translation[1], n.translation[2]);
    // The file stores x, y, z, w while Quat takes w first, hence element 3 in front.
    if (n.rotation.size() == 4) g.rotation = glm::normalize(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                                  -static_cast<float>(n.rotation[1]), -static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) g.scale = Vec3(n.scale[0], n.scale[1], n.scale[2]);
    // A negative mesh or skin means none and passes.
    if (n.mesh >= static_cast<int>(m.meshes.size()) || n.skin >= static_cast<int>(m.skins.size()))
      fail(fmt::format("node \"{}\": names a mesh or skin the file lacks", g.name));
    g.mesh = n.mesh;
    g.skin = n.skin;
    for (int child : n.children) {
      // A parent already set means that another node has claimed this child. Refusing it gives
      // each node at most one parent, which the single `parent` field depends on.
      if (child < 0 || child >= nodes || child == i || doc->nodes[child].parent >= 0)
        fail(fmt::format("node \"{}\": child {} is no node of its own", g.name, child));
      doc->nodes[child].parent = i;
      g.children.push_back(child);
    }
  }
  // A node that is its own ancestor would send every walk up the tree round for ever.
  for (int i = 0; i < nodes; ++i) {
    // A chain without a loop has fewer steps than there are nodes, so counting past `nodes` proves
    // a loop. With 3 nodes, the fourth step fails.
    int steps = 0;
    for (int p = doc->nodes[i].parent; p >= 0; p = doc->nodes[p].parent)
      if (++steps > nodes) fail(fmt::format("node \"{}\": its parents make a loop", doc->nodes[i].name));
  }
  for (size_t i = 0; i < m.images.size(); ++i) doc->images.push_back(readImage(m.images[i], static_cast<int>(i)));
  for (const tinygltf::Material& mat : m.materials) {
    GltfMaterial g;
    g.name = mat.name;
    g.baseColor = colorOf(mat.pbrMetallicRoughness.baseColorFactor);
    g.emissive = colorOf(mat.emissiveFactor);
    g.roughness = static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor);
    g.doubleSided = mat.doubleSided;
    // The format's other modes, OPAQUE and MASK, both count as not blended.
    g.blend = mat.alphaMode == "BLEND";
    // The material names a texture, and the texture names its picture. Both steps are checked, and
    // just the picture's index is kept, which fits doc->images.
    if (int t = mat.pbrMetallicRoughness.baseColorTexture.index; t >= 0) {
      if (t >= static_cast<int>(m.textures.size()) || m.textures[t].source < 0 || m.textures[t].source >= static_cast<int>(m.images.size()))
        fail(fmt::format("material \"{}\": its texture names no picture", mat.name));
      g.baseColorImage = m.textures[t].source;
    }
    doc->materials.push_back(std::move(g));
  }
  for (const tinygltf::Mesh& mesh : m.meshes) {
    GltfMesh g;
    g.name = mesh.name;
    for (size_t p = 0; p < mesh.primitives.size(); ++p)
      g.primitives.push_back(readPrimitive(m, mesh.primitives[p], fmt::format("mesh \"{}\" part {}", mesh.name, p)));
    doc->meshes.push_back(std::move(g));
  }
  for (const tinygltf::Skin& s : m.skins) {
    GltfSkin g;
    if (s.joints.empty() || s.joints.size() > static_cast<size_t>(kMaxSkinJoints))
      fail(fmt::format("skin \"{}\": {} joints, expected 1 to {}", s.name, s.joints.size(), kMaxSkinJoints));
    for (int j : s.joints) {
      if (j < 0 || j >= nodes) fail(fmt::format("skin \"{}\": joint {} is no node", s.name, j));
      g.joints.push_back(j);
    }
    if (s.inverseBindMatrices >= 0) {
      const std::vector<float> f = readAccessor(m, s.inverseBindMatrices, 16, "skin \"" + s.name + "\" inverse binds");
      if (f.size() != g.joints.size() * 16) fail(fmt::format("skin \"{}\": needs one inverse bind matrix a joint", s.name));
      // The file's matrix takes and gives points in the file's space. The mirror on the right
      // brings our point there and the one on the left brings the result back; a mirror is its own
      // inverse. A shift by (2, 0, 0) thus becomes a shift by (-2, 0, 0).
      const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
      for (size_t j = 0; j < g.joints.size(); ++j) g.inverseBind.push_back(mirror * glm::make_mat4(&f[j * 16]) * mirror);
    } else {
      // Left out, the matrices are identities, as the format says, so inverseBind has one entry a
      // joint either way.
      g.inverseBind.assign(g.joints.size(), Mat4(1));
    }
    doc->skins.push_back(std::move(g));
  }
  for (const tinygltf::Animation& a : m.animations) {
    GltfAnimation g;
    g.name = a.name;
    // A "clip" extra that is missing or not a string leaves the settings empty.
    if (a.extras.Has("clip") && a.extras.Get("clip").IsString()) g.settings = a.extras.Get("clip").Get<std::string>();
    for (size_t c = 0; c < a.channels.size(); ++c)
      g.channels.push_back(readChannel(m, a, a.channels[c], fmt::format("animation \"{}\" channel {}", a.name, c)));
    doc->animations.push_back(std::move(g));
  }
  return doc;
}

std::mutex gCacheMutex;  // background scene loads read models too
// A null entry marks a name that failed. std::less<> lets find search with a string_view without
// building a string.
std::map<std::string, std::shared_ptr<const GltfDocument>, std::less<>> gCache;

}  // namespace

// Read from the right: scale, then rotation, then translation. With scale 2, no rotation and
// translation (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
Mat4 GltfNode::local() const {
  return glm::translate(Mat4(1), translation) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), scale);
}

// Climbs from `node`, putting each name in front, and stops before adding the root's own. Passing
// the top without meeting `root` gives an empty path, and so does `node` equal to `root`.
std::string GltfDocument::pathOf(int node, int root) const {
  std::string path;
  for (int n = node; n != root; n = nodes[n].parent) {
    if (n < 0) return {};
    path = path.empty() ? nodes[n].name : nodes[n].name + "/" + path;
  }
  return path;
}

// Each parent is multiplied on the left, so a node's own transform acts first and the topmost
// last. A node of -1 gives the identity.
Mat4 GltfDocument::worldOf(int node) const {
  Mat4 m(1);
  for (int n = node; n >= 0; n = nodes[n].parent) m = nodes[n].local() * m;
  return m;
}

std::shared_ptr<const GltfDocument> parseGlb(const std::vector<uint8_t>& bytes, std::string& error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string warning;
  // Everything the game reads is inside the one file: no outside buffers or pictures.
  loader.SetFsCallbacks({nullptr, nullptr, nullptr, nullptr, nullptr});
  // The size is tested first, so that the four bytes compared are there; 12 bytes is the length of
  // the .glb header.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
    error = "not a glTF binary (.glb)";
    return nullptr;
  }
  if (!loader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), static_cast<unsigned>(bytes.size()))) {
    // The loader may fail without a text, and callers need one. Newlines at the end are cut so
    // that the message fits into a single log line.
    if (error.empty()) error = "cannot be read";
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return nullptr;
  }
  try {
    return convert(model);
  } catch (const Fault& f) {
    error = f.message;
    return nullptr;
  }
}

std::shared_ptr<const GltfDocument> readGlb(const std::string& file, std::string& error) {
  const std::optional<std::string> text = readWholeFile(file, error);
  if (!text) return nullptr;
  return parseGlb(std::vector<uint8_t>(text->begin(), text->end()), error);
}

namespace gltf {

// Only puts the path together and does not check the name; find and exists test isContentName
// before they call it.
std::string pathOf(std::string_view name) { return contentPath("models/" + std::string(name) + ".glb"); }

// The lock is held while the file is read, so two threads asking for the same model read it once,
// and other lookups wait meanwhile.
std::shared_ptr<const GltfDocument> find(std::string_view name) {
  std::lock_guard lock(gCacheMutex);
  auto it = gCache.find(name);
  if (it == gCache.end()) {
    std::shared_ptr<const GltfDocument> loaded;
    if (!isContentName(name)) {
      log::error(fmt::format("Model \"{}\": a model is named by {}", log::printable(name), kContentNameRule));
    } else {
      const std::string path = pathOf(name);
      std::string error;
      loaded = readGlb(path, error);
      if (!loaded) log::error(fmt::format("Model \"{}\" ({}): {}", name, path, log::printable(error)));
    }
    // A failure is remembered too, so that a bad file is reported once, not at every use.
    it = gCache.emplace(std::string(name), std::move(loaded)).first;
  }
  return it->second;
}

// Neither looks in the cache nor parses the file, so true does not promise that find gives a
// document.
bool exists(std::string_view name) { return isContentName(name) && !isMissingFileError(pathOf(name)); }

// Clears remembered failures too, so the next find reads the file again. Documents still held
// elsewhere stay alive through their shared pointers.
void forget() {
  std::lock_guard lock(gCacheMutex);
  gCache.clear();
}

}  // namespace gltf

}  // namespace eng
