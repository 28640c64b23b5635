/*
 * Implements the engine's colour, angle, rotation and easing helpers on top of glm. Angles come in
 * and go out in degrees and are converted to radians around the trigonometric calls. The functions
 * keep no state of their own; smoothDamp instead updates a velocity that the caller must pass back
 * on the next call.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Color Color::lerp(const Color& x, const Color& y, float t) {
  t = clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Quat eulerToQuat(const Vec3& d) {
  const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

// fmod keeps the sign, so -30 becomes 330 by the first correction. A tiny negative such as -1e-6
// rounds to 360 when 360 is added, and the second correction turns that into 0.
static float wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a;
}

Vec3 quatToEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Matrix of qy*qx*qz; read the angles back from its columns.
  const glm::mat3 m = glm::mat3_cast(q);
  // Rounding can push the entry slightly past 1, where asin would give NaN.
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);  // row 1 of column 2
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking almost straight up or down, yaw and roll turn about the same axis and cannot be told
    // apart, so roll is set to 0 and yaw carries the whole turn.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(x * kRadToDeg), wrap360(y * kRadToDeg), wrap360(z * kRadToDeg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (glm::length(forwardIn) < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forwardIn);
  Vec3 r = glm::cross(upIn, f);
  // An up parallel to forward gives no right vector, so z stands in for up; if forward lies along
  // z as well, x is taken as right directly.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
  if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float angleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped. The cap at 1 keeps
  // acos in its domain.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) * kRadToDeg;
}

float angleBetween(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRadToDeg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = angleBetween(from, to);
  // Also keeps a zero angle out of the division below. With 90 degrees to go and a limit of 30,
  // slerp gets t = 1/3.
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.f : clamp01((v - a) / (b - a)); }
float moveTowards(float c, float t, float d) { return std::abs(t - c) <= d ? t : c + (t > c ? d : -d); }
// floor rounds down for negatives too, so repeat(-30, 360) is -30 + 360 = 330.
float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }
// With length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
float pingPong(float t, float length) {
  t = repeat(t, length * 2.f);
  return length - std::abs(t - length);
}
// From 350 to 10, repeat(-340, 360) gives 20; from 10 to 350 it gives 340, which becomes -20.
float deltaAngle(float c, float t) {
  float d = repeat(t - c, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}
Vec3 moveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
  const Vec3 d = t - c;
  const float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return t;
  return c + d / len * maxDelta;
}
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = angleBetween(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  const float omega = 2.f / std::max(0.0001f, smoothTime);
  const float x = omega * dt;
  // exp(-x) by a cheap fit, good for the small steps of a frame.
  const float k = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  // Computed from the incoming velocity, so it has to come before the next line overwrites that;
  // the new position relies on it too.
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * k;
  float out = target + (change + temp) * k;
  // Landing past the target would be an overshoot: stop on it instead.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
  return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt), smoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          smoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace eng
