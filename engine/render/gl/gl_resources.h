#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/texture.h"
#include "engine/render/assets/mesh.h"

namespace eng {

struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0, skinVbo = 0;
  struct Range {
    GLsizei first = 0, count = 0;
  };
  std::vector<Range> submeshes;
  uint64_t version = 0;
  int64_t lastUsed = 0;
};

// GPU copies of meshes, made on first draw and made again when the mesh's version moves on.
class GlMeshCache {
 public:
  ~GlMeshCache();
  const GlMesh& get(const Mesh& mesh, int64_t frame);
  // Frees what has not been drawn for a while.
  void evict(int64_t frame);

 private:
  std::unordered_map<uint64_t, GlMesh> meshes_;
};

// GPU copies of CPU textures, known by their serial and uploaded again when their version moves
// on; entries that have not been used for a while are dropped.
class GlTextureCache {
 public:
  ~GlTextureCache();
  // Colour pictures for surfaces are stored as sRGB and come out of the sampler linear; the
  // interface's textures are shown as they are.
  GLuint get(const Texture2D& texture, int64_t frame, bool srgb);
  GLuint get(const Texture3D& texture, int64_t frame);
  void evict(int64_t frame);

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    int width = 0, height = 0, depth = 0;
    int64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, Entry> textures_;  // serial x 2, plus 1 for sRGB
};

// A framebuffer with one colour texture and optionally a depth texture.
struct GlTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  GlTarget() = default;
  GlTarget(const GlTarget&) = delete;
  GlTarget& operator=(const GlTarget&) = delete;
  ~GlTarget() { destroy(); }

  // Makes (or remakes, when the size or format changes) the target; false if the driver
  // refuses the combination.
  bool ensure(int w, int h, GLenum colorFormat, bool withDepth);
  void destroy();

 private:
  GLenum format_ = 0;
  bool withDepth_ = false;
};

}  // namespace eng
