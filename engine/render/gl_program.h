#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"

namespace eng {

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

  void set(const char* u, int v) { glUniform1i(location(u), v); }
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

}  // namespace eng
