/*
 * Compiles a small program, uploads a mipmapped sRGB texture and draws one textured triangle to
 * the default framebuffer. build() needs a current GL context and must succeed before draw(),
 * which binds the program, texture and vertex array again on each call.
 */
#include "bench/support/reference_pass.h"

#include "engine/render/assets/procedural_textures.h"

bool ReferencePass::build() {
  // No vertex buffer: ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so clip corners (-1,-1),
  // (3,-1) and (-1,3), which cover the screen.
  if (!pass_.build("reference pass", R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p * 1.7;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
                   R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)"))
    return false;
  // A tiled texture, minified a little, so every pixel takes the trilinear path.
  const auto source = eng::makeTilesTexture(512);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, source->width(), source->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, source->data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Empty, but the core profile draws nothing without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  return true;
}

ReferencePass::~ReferencePass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &texture_);
}

void ReferencePass::draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pass_.use();
  pass_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Waits for the drawing to end, so a clock around draw() measures more than the queuing of
  // commands.
  glFinish();
}
