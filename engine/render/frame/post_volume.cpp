/*
 * Works out the effect values for one camera by starting from the defaults in PostSettings and
 * laying the contributing volumes over them in rising priority. A volume yields a single blend
 * factor from its weight and the camera's distance to its box, and the parameters its profile
 * overrides move by that factor from the value reached so far.
 */
#include "engine/render/frame/post_volume.h"

#include <algorithm>

namespace eng {
namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Color mix(const Color& a, const Color& b, float t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}
// Values that cannot be interpolated switch as soon as the volume has any say.
template <class T>
T mix(T a, T b, float t) {
  return t > 0 ? b : a;
}

template <class T>
void blend(PostParam<T>& into, const PostParam<T>& from, float t) {
  if (from.overrideState) into.value = mix(into.value, from.value, t);
}

template <class O>
void blendOverride(O& d, const O& s, float t) {
  O::eachValue(d, s, [t](const char*, auto& into, const auto& from) { blend(into, from, t); });
}

template <class O>
void blendFrom(O& into, const PostProfile& profile, float t) {
  if (const O* o = profile.get<O>(); o && o->active) blendOverride(into, *o, t);
}

}  // namespace

PostSettings resolvePostSettings(const std::vector<PostVolumeDesc>& volumes, const Vec3& cameraPosition) {
  std::vector<const PostVolumeDesc*> order;
  for (const auto& v : volumes)
    if (v.profile && v.weight > 0) order.push_back(&v);
  // Stable, so volumes of equal priority keep their input order and the later one blends over the
  // earlier.
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->priority < b->priority; });
  PostSettings s;
  for (const PostVolumeDesc* v : order) {
    float t = std::clamp(v->weight, 0.f, 1.f);
    if (!v->global) {
      const float d = v->box.distanceTo(cameraPosition);
      if (d > v->blendDistance) continue;
      // With weight 0.5, blendDistance 4 and d 1, t is 0.5 * (1 - 1/4) = 0.375. A blendDistance of
      // zero must skip the division.
      if (v->blendDistance > 0) t *= 1 - d / v->blendDistance;
    }
    const PostProfile& p = *v->profile;
    blendFrom(s.filmGrain, p, t);
    blendFrom(s.colorAdjustments, p, t);
    blendFrom(s.vignette, p, t);
    blendFrom(s.lensDistortion, p, t);
    blendFrom(s.chromaticAberration, p, t);
    blendFrom(s.bloom, p, t);
    blendFrom(s.depthOfField, p, t);
  }
  return s;
}

}  // namespace eng
