#pragma once
#include <epoxy/gl.h>

namespace eng {

// The state surfaces and particles switch between per draw, set only when it changes. Whoever
// touches this state behind its back (the post chain, the interface, the shadow pass) calls
// forget() before the cache is used again.
class GlStateCache {
 public:
  void forget() {
    blend_ = depthWrite_ = cull_ = kUnknown;
    src_ = dst_ = 0;
    for (GLuint& t : textures_) t = kNoTexture;
    vao_ = kNoTexture;
  }

  // Blending off, or on with these colour factors; coverage always grows (one, one minus
  // source alpha).
  void blend(bool on, GLenum src = GL_ONE, GLenum dst = GL_ZERO) {
    if (blend_ != on) {
      on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      blend_ = on;
    }
    if (on && (src != src_ || dst != dst_)) {
      glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      src_ = src;
      dst_ = dst;
    }
  }
  void depthWrite(bool on) {
    if (depthWrite_ != on) glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite_ = on;
  }
  void cull(bool on) {
    if (cull_ != on) on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    cull_ = on;
  }
  // Leaves texture unit 0 active.
  void texture2D(int unit, GLuint texture) {
    if (textures_[unit] == texture) return;
    if (unit != 0) glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
    textures_[unit] = texture;
  }
  void vertexArray(GLuint vao) {
    if (vao_ == vao) return;
    glBindVertexArray(vao);
    vao_ = vao;
  }

 private:
  static constexpr int kUnknown = -1;
  static constexpr GLuint kNoTexture = ~0u;
  int blend_ = kUnknown, depthWrite_ = kUnknown, cull_ = kUnknown;
  GLenum src_ = 0, dst_ = 0;
  GLuint textures_[4] = {kNoTexture, kNoTexture, kNoTexture, kNoTexture};
  GLuint vao_ = kNoTexture;
};

}  // namespace eng
