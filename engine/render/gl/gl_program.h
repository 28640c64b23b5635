#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// The vertex attributes of copies drawn in one call: a mat4 in four locations, then a mat3 in three.
constexpr GLuint kCopyModelAttribute = 4, kCopyNormalAttribute = 8;
// A skinned vertex's four bones and their weights; the bones' matrices are a uniform block
// ("Bones") bound at kBonesBinding.
constexpr GLuint kJointsAttribute = 11, kWeightsAttribute = 12, kBonesBinding = 0;

// A linked GLSL program with its uniform locations looked up once.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; a failure is logged with the compiler's message and leaves the
  // program unusable (ok() false).
  bool build(std::string_view name, std::string_view vertex, std::string_view fragment);
  bool ok() const { return id_ != 0; }
  void use() const { glUseProgram(id_); }
  GLint location(const char* uniform);
  // For the uniforms set on every draw: looked up once by whoever draws, then set by handle.
  GLint handle(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
  static void set(GLint h, float v) { glUniform1f(h, v); }
  static void set(GLint h, Vec2 v) { glUniform2f(h, v.x, v.y); }
  static void set(GLint h, const Vec3& v) { glUniform3f(h, v.x, v.y, v.z); }
  static void set(GLint h, const Vec4& v) { glUniform4f(h, v.x, v.y, v.z, v.w); }
  static void set(GLint h, const Mat4& m) { glUniformMatrix4fv(h, 1, GL_FALSE, &m[0][0]); }
  static void set(GLint h, const glm::mat3& m) { glUniformMatrix3fv(h, 1, GL_FALSE, &m[0][0]); }
  static void setArray(GLint h, const Vec4* v, int count) { glUniform4fv(h, count, &v[0].x); }

  void set(const char* u, int v) { glUniform1i(location(u), v); }
  void set(const char* u, glm::ivec2 v) { glUniform2i(location(u), v.x, v.y); }
  void set(const char* u, float v) { glUniform1f(location(u), v); }
  void set(const char* u, Vec2 v) { glUniform2f(location(u), v.x, v.y); }
  void set(const char* u, const Vec3& v) { glUniform3f(location(u), v.x, v.y, v.z); }
  void set(const char* u, const Vec4& v) { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
  void set(const char* u, const Mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void setArray(const char* u, const Vec4* v, int count) { glUniform4fv(location(u), count, &v[0].x); }

 private:
  GLuint id_ = 0;
  std::string name_;
  std::unordered_map<const char*, GLint> locations_;
};

// One shader in the forms that differ by the features compiled into it: bit n of a form's
// mask puts "#define <features[n]>" in front of both stages, and a count, when the shader
// takes one, "#define <countName> <count>". Each form is built the first time it is asked
// for; software GL pays for every line it runs, so unused features stay out.
class GlProgramVariants {
 public:
  GlProgramVariants(std::string name, std::string_view vertex, std::string_view fragment, std::vector<std::string> features,
                    std::string countName = {});
  // Null when that form does not build (reported once, in the log).
  GlProgram* get(uint32_t mask, int count = 0);

 private:
  std::string name_, vertex_, fragment_;
  std::vector<std::string> features_;
  std::string countName_;
  std::unordered_map<uint64_t, std::unique_ptr<GlProgram>> built_;
};

}  // namespace eng
