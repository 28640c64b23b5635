#pragma once
// A critically damped approach to a target, as a spring that never overshoots: the camera's
// walk bob and the footsteps' fades share it. `velocity` carries over between frames.
#include <algorithm>

#include "engine/core/math.h"

namespace smooth {

namespace detail {
// The spring's decay over one step, from a cheap fit of exp(-x).
inline float decay(float smoothTime, float dt, float& omegaOut) {
  const float omega = 2.f / std::max(0.0001f, smoothTime);
  const float x = omega * dt;
  omegaOut = omega;
  return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace detail

inline float damp(float current, float target, float& velocity, float smoothTime, float dt) {
  float omega = 0;
  const float k = detail::decay(smoothTime, dt, omega);
  const float change = current - target;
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

inline eng::Vec3 damp(const eng::Vec3& current, const eng::Vec3& target, eng::Vec3& velocity, float smoothTime,
                      float dt) {
  return {damp(current.x, target.x, velocity.x, smoothTime, dt), damp(current.y, target.y, velocity.y, smoothTime, dt),
          damp(current.z, target.z, velocity.z, smoothTime, dt)};
}

}  // namespace smooth
