/*
 * Compiles a vertex and a fragment source, links them into one GL program and remembers where its
 * uniforms live. Building stores the program's id only once the link has succeeded, so an id of 0
 * means there is nothing to use. Uniform locations are then asked of the driver the first time a
 * name comes up and served from a map afterwards.
 */
#include "engine/render/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {

// The length goes to GL with the text, so the source need not end in a zero. A failure is logged
// and returned as 0, which is never a valid shader name.
GLuint compile(GLenum type, std::string_view source, const std::string& name) {
  const GLuint s = glCreateShader(type);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> info(static_cast<size_t>(len) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, info.data());
    log::error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile:\n" + info.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment) {
  name_ = std::string(name);
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name_);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name_);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Slots take effect only at the link, so they are bound before it. The renderer feeds its
  // particle and interface vertices by these same numbers.
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aUv");
  glBindAttribLocation(p, 3, "aColor");
  glLinkProgram(p);
  // A shader still attached is only marked here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> info(static_cast<size_t>(len) + 1, '\0');
    glGetProgramInfoLog(p, len, nullptr, info.data());
    log::error("Shader " + name_ + " does not link:\n" + info.data());
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

GLint GlProgram::location(const char* uniform) {
  // Uniform names are string literals, so their addresses are stable keys.
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  // A name the program lacks gives -1, which is remembered too; glUniform calls quietly ignore
  // that location.
  const GLint loc = glGetUniformLocation(id_, uniform);
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace eng
