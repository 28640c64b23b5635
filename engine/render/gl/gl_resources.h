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

// The bytes render targets move between a tiled GPU's tiles and memory in a frame.
struct GlTraffic {
  double written = 0, read = 0;
  // The driver can be told what a target holds is not needed (GL 4.3, GLES 3.0).
  static bool canDiscard();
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
  // Bytes of memory its pictures take: what a tiled GPU writes out when a pass into it ends, and
  // reads when a pass samples it.
  double colorBytes() const;
  double depthBytes() const { return withDepth_ ? 4.0 * width * height : 0; }
  // Tells the driver that what the target holds will not be read again (a tiled GPU then
  // neither loads it into its tiles nor writes it back): its depth once the picture is drawn,
  // its colour when the next pass overwrites every pixel anyway.
  void discardDepth() const;
  void discardColor() const;
  // A pass into it that covers every pixel: what was there is discarded first where the
  // driver allows, else a tiled GPU reads it in. Leaves it bound.
  void overwrite(GlTraffic& traffic) const;

 private:
  GLenum format_ = 0;
  bool withDepth_ = false;
};

}  // namespace eng
