/*
 * Keeps GPU copies of meshes and textures in step with their CPU originals, and manages the
 * framebuffers that passes draw into. The caches find an entry by serial, upload again when its
 * stored version differs from the asset's, and stamp it with the frame number; evict frees entries
 * whose stamp has grown too old. What get returns therefore holds only until the entry is evicted
 * or remade. GlTarget creates its pictures in ensure, and overwrite adds their bytes to the
 * traffic estimate. The GL work needs a current context, and much of it changes what is bound.
 */
#include "engine/render/gl/gl_resources.h"

#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/assets/mip_chain.h"
#include "engine/render/gl/gl_program.h"

namespace eng {
namespace {

// An entry goes once its age exceeds the limit: a mesh last used in frame 100 survives evict(700)
// and is freed by evict(701).
constexpr int64_t kMeshKeepFrames = 600;
constexpr int64_t kTextureKeepFrames = 60;

// Creates the GL objects on the first call and refills the same ones afterwards, so a changed mesh
// keeps its names.
void upload(GlMesh& g, const Mesh& m) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  // The vertex array records the attribute layout, and for each attribute the buffer bound to
  // GL_ARRAY_BUFFER when its pointer is set, so each buffer must be bound before its pointers.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // A skinned mesh's bones and weights sit in a buffer of their own, so rigid meshes carry none.
  if (m.skin.size() == m.vertices.size() && !m.skin.empty()) {
    if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.skin.size() * sizeof(SkinWeights)), m.skin.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kJointsAttribute);
    glVertexAttribPointer(kJointsAttribute, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(SkinWeights), reinterpret_cast<void*>(offsetof(SkinWeights, joints)));
    glEnableVertexAttribArray(kWeightsAttribute);
    glVertexAttribPointer(kWeightsAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(SkinWeights), reinterpret_cast<void*>(offsetof(SkinWeights, weights)));
  }
  // All submeshes share one index buffer, each as a range in it: submeshes of 6 and 9 indices
  // become {0, 6} and {6, 9}.
  std::vector<uint32_t> all;
  g.submeshes.clear();
  for (const auto& s : m.submeshes) {
    g.submeshes.push_back({static_cast<GLsizei>(all.size()), static_cast<GLsizei>(s.size())});
    // An index past the vertices would read outside the buffer; such a mesh is drawn as empty.
    bool valid = true;
    for (uint32_t i : s) valid = valid && i < m.vertices.size();
    if (valid) all.insert(all.end(), s.begin(), s.end());
    else {
      // Its indices were not appended, so the next submesh starts at the same offset and the
      // ranges stay right.
      g.submeshes.back().count = 0;
      log::error("Mesh " + m.name + " has indices past its vertices; that part is not drawn");
    }
  }
  // The index buffer binding belongs to the vertex array, so it is made while that is still bound;
  // unbinding the array afterwards keeps later index buffer binds from altering it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.version = m.version();
}

void release(GlMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  if (g.skinVbo) glDeleteBuffers(1, &g.skinVbo);
  glDeleteBuffers(1, &g.ebo);
}

GLint wrapOf(Texture2D::Wrap w) { return w == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

}  // namespace

// Needs the GL context still current, as the texture cache's destructor does.
GlMeshCache::~GlMeshCache() {
  for (auto& [serial, g] : meshes_) release(g);
}

const GlMesh& GlMeshCache::get(const Mesh& m, int64_t frame) {
  // A new entry starts at version 0 without GL objects, and the version mismatch sets off the
  // upload. References into the map survive the insertion of other meshes.
  GlMesh& g = meshes_[m.serial()];
  if (g.version != m.version()) upload(g, m);
  g.lastUsed = frame;
  return g;
}

void GlMeshCache::evict(int64_t frame) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame - it->second.lastUsed > kMeshKeepFrames) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, e] : textures_) glDeleteTextures(1, &e.id);
}

GLuint GlTextureCache::get(const Texture2D& t, int64_t frame, bool srgb) {
  // Serial 7 uses key 14 as plain and 15 as sRGB, so one texture can be held in both forms.
  Entry& e = textures_[t.serial() * 2 + (srgb ? 1u : 0u)];
  // A nonzero depth means the entry held a 3D texture. A GL texture name keeps the target it was
  // first bound to, so it has to be replaced.
  const bool fresh = e.id == 0 || e.width != t.width() || e.height != t.height() || e.depth != 0;
  if (fresh && e.id) glDeleteTextures(1, &e.id);
  if (fresh) {
    glGenTextures(1, &e.id);
    // The new name has no contents yet, so the old version must not pass for a match below.
    e.version = 0;
  }
  if (e.version != t.version()) {
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data());
    const bool smooth = t.filter == Texture2D::Filter::Bilinear;
    if (smooth) {
      MipLevel level{t.width(), t.height(), {}};
      // Runs until both sides are 1, because the mipmapped filter set below needs the whole chain.
      // Level 1 is made from the texture's own pixels, each later one from the level before.
      for (int i = 1; level.width > 1 || level.height > 1; ++i) {
        level = halve(i == 1 ? t.data() : level.rgba.data(), level.width, level.height, srgb);
        glTexImage2D(GL_TEXTURE_2D, i, format, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
      }
    }
    // Bilinear within the nearest mip level: trilinear costs software GL twice the fetches.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(t.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(t.wrap));
    e.version = t.version();
    e.width = t.width();
    e.height = t.height();
    e.depth = 0;
  }
  e.lastUsed = frame;
  return e.id;
}

GLuint GlTextureCache::get(const Texture3D& t, int64_t frame) {
  // Shares the even keys with plain 2D textures; the depth comparison tells the two kinds apart.
  Entry& e = textures_[t.serial() * 2];
  const bool fresh = e.id == 0 || e.width != t.width() || e.height != t.height() || e.depth != t.depth();
  if (fresh && e.id) glDeleteTextures(1, &e.id);
  if (fresh) {
    glGenTextures(1, &e.id);
    e.version = 0;
  }
  if (e.version != t.version()) {
    glBindTexture(GL_TEXTURE_3D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, t.width(), t.height(), t.depth(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.data());
    // Linear without mip levels, as only level 0 is uploaded; GL's default filter expects a full
    // chain.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = wrapOf(t.wrap);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, wrap);
    e.version = t.version();
    e.width = t.width();
    e.height = t.height();
    e.depth = t.depth();
  }
  e.lastUsed = frame;
  return e.id;
}

void GlTextureCache::evict(int64_t frame) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsed > kTextureKeepFrames) {
      glDeleteTextures(1, &it->second.id);
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

double GlTarget::colorBytes() const {
  // A 100x50 target takes 40000 bytes as RGBA16F and 20000 in the other formats.
  const double perPixel = format_ == GL_RGBA16F ? 8 : 4;  // RGBA8 and R11F_G11F_B10F: 4
  return fbo ? perPixel * width * height : 0;
}

bool GlTraffic::canDiscard() {
  // Asked once and remembered, so the first call needs a current context. Epoxy gives the version
  // as ten times the major plus the minor, which makes 43 mean 4.3.
  static const bool can = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_invalidate_subdata");
  return can;
}

void GlTarget::overwrite(GlTraffic& traffic) const {
  if (GlTraffic::canDiscard()) discardColor();
  else traffic.read += colorBytes();
  // discardColor binds the framebuffer only when it discards, so the bind is repeated here for the
  // other case.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  traffic.written += colorBytes();
}

// Leaves this framebuffer bound when it discards, and the binding untouched when it returns early.
void GlTarget::discardDepth() const {
  if (!fbo || !withDepth_ || !GlTraffic::canDiscard()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  const GLenum depth = GL_DEPTH_ATTACHMENT;
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
}

void GlTarget::discardColor() const {
  if (!fbo || !GlTraffic::canDiscard()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  const GLenum color = GL_COLOR_ATTACHMENT0;
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &color);
}

// Cheap to call before each use: a matching target returns at once without touching GL. Otherwise
// the old pictures are lost and framebuffer 0 ends up bound, so the caller must bind the target
// itself.
bool GlTarget::ensure(int w, int h, GLenum colorFormat, bool withDepth) {
  if (fbo && w == width && h == height && colorFormat == format_ && withDepth == withDepth_) return true;
  destroy();
  width = w;
  height = h;
  format_ = colorFormat;
  withDepth_ = withDepth;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  // Even with no pixels to upload, GL checks that type and channels suit the internal format:
  // RGBA8 goes with bytes, the float formats with half floats, and R11F_G11F_B10F has no alpha.
  const GLenum type = colorFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT;
  const GLenum channels = colorFormat == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), w, h, 0, channels, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  if (withDepth) {
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // OpenGL ES 3.0 does not filter plain depth textures linearly, so nearest is needed for
    // sampling them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    log::error("A render target of " + std::to_string(w) + "x" + std::to_string(h) + " cannot be made");
    // Clears the names and size, so the next ensure tries again rather than taking the failed
    // target for a match.
    destroy();
  }
  return ok;
}

void GlTarget::destroy() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteTextures(1, &color);
  if (depth) glDeleteTextures(1, &depth);
  // Zeroed names make a second destroy harmless, and since format_ and withDepth_ keep their old
  // values, fbo is what tells ensure there is nothing to reuse.
  fbo = color = depth = 0;
  width = height = 0;
}

}  // namespace eng
