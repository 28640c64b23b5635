#pragma once
// The engine's maths types. Angles in the engine's public API are degrees, rotations are
// quaternions, y is up and a camera looks along +z.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
  friend bool operator==(const Color&, const Color&) = default;
  Vec4 vec() const { return {r, g, b, a}; }
  static Color lerp(const Color& x, const Color& y, float t);
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};

// What turns a shape's normals when `world` places the shape: stretched shapes keep their
// normals square to their faces.
inline glm::mat3 normalMatrix(const Mat4& world) { return glm::transpose(glm::inverse(glm::mat3(world))); }

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last), so that
// (pitch, yaw, 0) is the natural first-person camera.
Quat eulerToQuat(const Vec3& degrees);
// The inverse of eulerToQuat; each angle in [0, 360).
Vec3 quatToEuler(const Quat& q);
// Rotation that looks along `forward` with `up` as close to up as it can be.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleBetween(const Quat& a, const Quat& b);       // degrees
float angleBetween(const Vec3& a, const Vec3& b);       // degrees, 0..180
Quat angleAxis(float degrees, const Vec3& axis);

float clamp01(float v);
float lerp(float a, float b, float t);                  // t clamped to 0..1
float inverseLerp(float a, float b, float v);           // clamped to 0..1
float moveTowards(float current, float target, float maxDelta);
float deltaAngle(float current, float target);          // shortest signed difference, degrees
float lerpAngle(float a, float b, float t);
float smoothStep(float from, float to, float t);
float repeat(float t, float length);
float pingPong(float t, float length);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// A critically damped approach to a target, a spring that never overshoots; `velocity` carries
// over between calls. No speed limit.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);
// Angle from `from` to `to` around `axis`, signed, degrees.
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

}  // namespace eng
