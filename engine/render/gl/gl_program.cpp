/*
 * Turns GLSL text into linked programs, fitting the header to the context, and keeps the results.
 * GlProgram::build compiles both stages, fixes the attribute locations and links, and it sets id_
 * only when all of that worked, which is what ok() reports. GlProgramVariants puts defines in
 * front of one pair of sources and keeps a GlProgram for each mask and count asked for. Building,
 * uniform lookups and deleting a program need a current GL context.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {

// Returns 0 after logging the compiler's message, with the failed shader already deleted, so the
// caller frees only a stage that compiled.
GLuint compile(GLenum type, std::string_view source, const std::string& name) {
  const GLuint s = glCreateShader(type);
  // A string_view need not end in a zero byte, so the length is passed along.
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zero byte keeps the text terminated even when the driver reports a length of 0.
    std::vector<char> info(static_cast<size_t>(len) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, info.data());
    log::error("Shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " does not compile:\n" + info.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The shaders are written for desktop GLSL 3.30; on an OpenGL ES 3.0 context they take the ES
// header instead, with the precisions ES wants said out loud.
std::string forContext(std::string_view source) {
  constexpr std::string_view kDesktop = "#version 330 core\n";
  // Source that does not begin with exactly this header line passes through unchanged.
  if (epoxy_is_desktop_gl() || source.substr(0, kDesktop.size()) != kDesktop) return std::string(source);
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler3D;\n"
         "precision highp sampler2DShadow;\n" +
         std::string(source.substr(kDesktop.size()));
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment) {
  name_ = std::string(name);
  const GLuint vs = compile(GL_VERTEX_SHADER, forContext(vertex), name_);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, forContext(fragment), name_);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Locations bound here take effect at the next link, so these calls must come before
  // glLinkProgram. The numbers have to match the ones the mesh upload gives its vertex arrays.
  glBindAttribLocation(p, 0, "aPosition");
  glBindAttribLocation(p, 1, "aNormal");
  glBindAttribLocation(p, 2, "aUv");
  glBindAttribLocation(p, 3, "aColor");
  // Where copies drawn in one call each take their placement: a matrix takes a location a column.
  glBindAttribLocation(p, kCopyModelAttribute, "aModel");
  glBindAttribLocation(p, kCopyNormalAttribute, "aNormalMatrix");
  glBindAttribLocation(p, kJointsAttribute, "aJoints");
  glBindAttribLocation(p, kWeightsAttribute, "aWeights");
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it along with the program.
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
  // A program without a "Bones" block gives GL_INVALID_INDEX and needs no binding.
  if (const GLuint bones = glGetUniformBlockIndex(p, "Bones"); bones != GL_INVALID_INDEX) glUniformBlockBinding(p, bones, kBonesBinding);
  id_ = p;
  return true;
}

GLint GlProgram::location(const char* uniform) {
  // Uniform names are string literals, so their addresses are stable keys.
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(id_, uniform);
  // A name the program lacks is remembered too, as -1, and GL ignores values set at that location.
  locations_.emplace(uniform, loc);
  return loc;
}

GlProgramVariants::GlProgramVariants(std::string name, std::string_view vertex, std::string_view fragment,
                                     std::vector<std::string> features, std::string countName)
    : name_(std::move(name)), vertex_(vertex), fragment_(fragment), features_(std::move(features)), countName_(std::move(countName)) {}

GlProgram* GlProgramVariants::get(uint32_t mask, int count) {
  // The count fills the upper 32 bits and the mask the lower: count 3 with mask 5 gives
  // 0x300000005.
  const uint64_t key = (static_cast<uint64_t>(count) << 32) | mask;
  auto it = built_.find(key);
  if (it == built_.end()) {
    // GLSL wants #version ahead of everything but comments and blanks, so the header goes before
    // the defines and the stored sources carry none. forContext can still swap it, since it stays
    // the first line.
    std::string head = "#version 330 core\n", label = name_;
    for (size_t i = 0; i < features_.size(); ++i)
      if (mask & (1u << i)) {
        head += "#define " + features_[i] + "\n";
        label += " " + features_[i];
      }
    if (!countName_.empty()) {
      head += "#define " + countName_ + " " + std::to_string(count) + "\n";
      label += " " + countName_ + "=" + std::to_string(count);
    }
    auto p = std::make_unique<GlProgram>();
    // A form that fails stays in the table as an empty program, so it is not retried.
    p->build(label, head + vertex_, head + fragment_);
    it = built_.emplace(key, std::move(p)).first;
  }
  return it->second->ok() ? it->second.get() : nullptr;
}

}  // namespace eng
