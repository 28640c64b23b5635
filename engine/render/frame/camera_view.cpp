/*
 * Holds the camera's maths: its view and projection matrices, and the conversions between world
 * points and target pixels, with y down. The conversions work from the rotation, field of view and
 * orthographic size directly instead of inverting the matrices, so a change to the projection has
 * to be made in them too.
 */
#include "engine/render/frame/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Mat4 CameraView::viewMatrix() const {
  // The camera's placement in the world is its rotation followed by its translation; the inverse
  // brings the world into the camera's space.
  return glm::inverse(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation));
}

Mat4 CameraView::projectionMatrix(float aspect) const {
  // Left-handed: view space looks along +z, as the camera does in the world.
  if (orthographic) {
    // orthographicSize is half the visible height: 5 at an aspect of 2 shows an area 20 wide and
    // 10 high.
    const float h = orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect, nearClip, farClip);
}

Vec4 CameraView::pixelRect(Vec2 t) const {
  return {viewport.x * t.x, viewport.y * t.y, viewport.width * t.x, viewport.height * t.y};
}

float CameraView::aspect(Vec2 t) const {
  const Vec4 r = pixelRect(t);
  return r.w > 0 ? r.z / r.w : 1.f;
}

namespace {
// Screen pixel to -1..1 across the camera's rectangle, y up.
Vec2 toNdc(const CameraView& c, Vec2 p, Vec2 t) {
  const Vec4 r = c.pixelRect(t);
  const float w = r.z > 0 ? r.z : 1, h = r.w > 0 ? r.w : 1;
  // In an 800 by 600 rectangle at the origin, pixel (400, 150) becomes (0, 0.5).
  return {(p.x - r.x) / w * 2 - 1, 1 - (p.y - r.y) / h * 2};
}
}  // namespace

CameraRay CameraView::screenPointToRay(Vec2 p, Vec2 t) const {
  const Vec2 ndc = toNdc(*this, p, t);
  const Vec3 right = rotation * kRight, up = rotation * kUp, fwd = forward();
  const float a = aspect(t);
  if (orthographic) {
    // Orthographic rays all run parallel to the view; the pixel moves the origin instead of
    // turning the direction.
    const Vec3 o = position + right * (ndc.x * orthographicSize * a) + up * (ndc.y * orthographicSize);
    return {o + fwd * nearClip, fwd};
  }
  const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
  const Vec3 dir = glm::normalize(fwd + right * (ndc.x * tanHalf * a) + up * (ndc.y * tanHalf));
  // The ray starts on the near plane, as a pick through the screen does.
  return {position + dir * (nearClip / glm::dot(dir, fwd)), dir};
}

Vec3 CameraView::screenToWorldPoint(const Vec3& p, Vec2 t) const {
  const Vec2 ndc = toNdc(*this, Vec2(p), t);
  const Vec3 right = rotation * kRight, up = rotation * kUp, fwd = forward();
  const float a = aspect(t);
  // p.z is the distance along the camera's forward axis, not along the ray. With a 60 degree field
  // of view, half the height at z = 10 is about 5.77.
  const float halfH = orthographic ? orthographicSize : p.z * std::tan(fieldOfView * kDegToRad * 0.5f);
  return position + fwd * p.z + right * (ndc.x * halfH * a) + up * (ndc.y * halfH);
}

Vec3 CameraView::worldToScreenPoint(const Vec3& w, Vec2 t) const {
  const Vec3 local = glm::inverse(rotation) * (w - position);
  const float a = aspect(t);
  const float halfH = orthographic ? orthographicSize : local.z * std::tan(fieldOfView * kDegToRad * 0.5f);
  // In perspective, a point level with the camera has no projection and is put at the rectangle's
  // centre. Behind the camera halfH is negative, which mirrors x and y, so callers must check that
  // the returned z is positive.
  const Vec2 ndc = halfH != 0 ? Vec2(local.x / (halfH * a), local.y / halfH) : Vec2(0);
  const Vec4 r = pixelRect(t);
  return {r.x + (ndc.x + 1) * 0.5f * r.z, r.y + (1 - ndc.y) * 0.5f * r.w, local.z};
}

}  // namespace eng
