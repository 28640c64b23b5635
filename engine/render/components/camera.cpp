/*
 * Registers the camera's scene fields, keeps the camera listed with the render service while it is
 * enabled, and packs its settings into a CameraView. The point conversions build a new view on
 * each call, so they follow the current transform and fields, and they turn y over because the
 * view measures it from the top.
 */
#include "engine/render/components/camera.h"

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/render/render_service.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("orthographic", &Camera::orthographic);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("depth", &Camera::depth);
  t.field("background", &Camera::background);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("postProcessing", &Camera::postProcessing);
  t.field("pictureScale", &Camera::pictureScale).above(0).atMost(1);
  t.field("cullingLayers", &Camera::cullingLayers).check(layers::unknownNames);
  t.field("viewportRect", &Camera::viewportRect);
}

void Camera::onEnable() { world().service<RenderService>().add(*this); }
void Camera::onDisable() { world().service<RenderService>().remove(*this); }

CameraView Camera::view() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.orthographic = orthographic;
  v.fieldOfView = fieldOfView;
  v.orthographicSize = orthographicSize;
  v.nearClip = nearClip;
  v.farClip = farClip;
  // The view's rectangle is measured from the top-left.
  v.viewport = {viewportRect.x, 1 - viewportRect.y - viewportRect.w, viewportRect.z, viewportRect.w};
  // Values other than 1 and 2 fall back to clearing with the solid colour.
  v.clear = clearFlags == 1 ? ClearMode::DepthOnly : clearFlags == 2 ? ClearMode::Nothing : ClearMode::SolidColor;
  v.background = background;
  v.depth = depth;
  // An empty list keeps the view's default mask. Otherwise the mask starts at zero and each known
  // name sets its bit: layers 0 and 3 give 1 + 8 = 9. Unknown names are skipped, so a list of
  // nothing else leaves the mask at zero.
  if (!cullingLayers.empty()) {
    v.cullingMask = 0;
    for (const std::string& name : cullingLayers)
      if (const int l = layers::index(name); l >= 0) v.cullingMask |= 1u << l;
  }
  v.postProcessing = postProcessing;
  v.pictureScale = pictureScale;
  // The view borrows the texture, so it must not be used after the last owner lets go of it.
  v.target = targetTexture.get();
  return v;
}

namespace {
// The input's screen points have y up; the camera's have y down.
Vec2 flip(Vec2 p, Vec2 size) { return {p.x, size.y - p.y}; }
}  // namespace

CameraRay Camera::screenPointToRay(Vec2 screenPoint) const {
  const Vec2 size = world().service<RenderService>().screenSize();
  return view().screenPointToRay(flip(screenPoint, size), size);
}

Vec3 Camera::worldToScreenPoint(const Vec3& p) const {
  const Vec2 size = world().service<RenderService>().screenSize();
  const Vec3 s = view().worldToScreenPoint(p, size);
  // Only y is turned over: on a screen 1080 high, 100 from the top becomes 980 from the bottom. z
  // stays the depth in front of the camera.
  return {s.x, size.y - s.y, s.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& p) const {
  const Vec2 size = world().service<RenderService>().screenSize();
  return view().screenToWorldPoint({p.x, size.y - p.y, p.z}, size);
}

// Disabled cameras are passed over, and the result is null when no tagged object has an enabled
// one.
Camera* Camera::main(World& world) {
  for (SceneObject* o : world.findAllWithTag("MainCamera"))
    if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace eng
