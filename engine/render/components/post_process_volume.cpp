#include "engine/render/components/post_process_volume.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/render/render_service.h"

namespace eng {

ENG_COMPONENT(PostProcessVolume) {
  t.field("isGlobal", &PostProcessVolume::isGlobal);
  t.field("size", &PostProcessVolume::size);
  t.field("blendDistance", &PostProcessVolume::blendDistance);
  t.field("weight", &PostProcessVolume::weight);
  t.field("priority", &PostProcessVolume::priority);
  t.field("profile", &PostProcessVolume::profile);
}

ENG_COMPONENT(Fog) {
  t.field("color", &Fog::color);
  t.field("density", &Fog::density);
  t.field("startDistance", &Fog::startDistance);
}

void PostProcessVolume::onEnable() { world().service<RenderService>().add(*this); }
void PostProcessVolume::onDisable() { world().service<RenderService>().remove(*this); }

PostVolumeDesc PostProcessVolume::desc() const {
  PostVolumeDesc d;
  d.profile = profile.get();
  d.global = isGlobal;
  const Vec3 c = transform().position();
  d.box = BoundingBox{c - size * 0.5f, c + size * 0.5f};
  d.blendDistance = blendDistance;
  d.weight = weight;
  d.priority = priority;
  return d;
}

void Fog::onEnable() {
  RendererData& pipeline = world().service<RenderService>().pipeline();
  auto material = makeFogMaterial(color, density, startDistance);
  for (FullScreenPass& pass : pipeline.features)
    if (pass.name == "Fog") {
      pass.material = material;  // keeps whether the player switched it off
      return;
    }
  pipeline.features.push_back({"Fog", true, material});
}

namespace {
using ParamReader = std::function<std::string(const Json&, LoadContext&)>;

template <class T>
ParamReader param(PostParam<T>& p) {
  return [&p](const Json& j, LoadContext& ctx) {
    T v = p.value;
    std::string e = readValue(j, v, ctx);
    if (e.empty()) p.override(v);
    return e;
  };
}

template <class O>
std::string readOverride(const Json& j, O& o, LoadContext& ctx, std::initializer_list<std::pair<const char*, ParamReader>> params) {
  if (!j.is_object()) return "expected an object of values";
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "active") {
      std::string e = readValue(*it, o.active, ctx);
      if (!e.empty()) return "active: " + e;
      continue;
    }
    const ParamReader* reader = nullptr;
    for (const auto& [name, r] : params)
      if (it.key() == name) reader = &r;
    if (!reader) return "unknown value \"" + it.key() + "\"";
    std::string e = (*reader)(*it, ctx);
    if (!e.empty()) return it.key() + ": " + e;
  }
  return {};
}
}  // namespace

std::string readValue(const Json& j, std::shared_ptr<PostProfile>& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected a profile: an object of effects";
  auto p = std::make_shared<PostProfile>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    std::string e;
    if (k == "filmGrain") {
      auto& o = p->add<FilmGrain>();
      e = readOverride(*it, o, ctx, {{"type", param(o.type)}, {"intensity", param(o.intensity)}, {"response", param(o.response)}});
    } else if (k == "colorAdjustments") {
      auto& o = p->add<ColorAdjustments>();
      e = readOverride(*it, o, ctx,
                       {{"postExposure", param(o.postExposure)}, {"contrast", param(o.contrast)},
                        {"saturation", param(o.saturation)}, {"colorFilter", param(o.colorFilter)}});
    } else if (k == "vignette") {
      auto& o = p->add<Vignette>();
      e = readOverride(*it, o, ctx,
                       {{"color", param(o.color)}, {"center", param(o.center)}, {"intensity", param(o.intensity)},
                        {"smoothness", param(o.smoothness)}});
    } else if (k == "lensDistortion") {
      auto& o = p->add<LensDistortion>();
      e = readOverride(*it, o, ctx, {{"intensity", param(o.intensity)}, {"scale", param(o.scale)}});
    } else if (k == "chromaticAberration") {
      auto& o = p->add<ChromaticAberration>();
      e = readOverride(*it, o, ctx, {{"intensity", param(o.intensity)}});
    } else if (k == "bloom") {
      auto& o = p->add<Bloom>();
      e = readOverride(*it, o, ctx,
                       {{"threshold", param(o.threshold)}, {"intensity", param(o.intensity)}, {"scatter", param(o.scatter)},
                        {"tint", param(o.tint)}});
    } else if (k == "depthOfField") {
      auto& o = p->add<DepthOfField>();
      e = readOverride(*it, o, ctx,
                       {{"mode", param(o.mode)}, {"focusDistance", param(o.focusDistance)}, {"focalLength", param(o.focalLength)},
                        {"aperture", param(o.aperture)}, {"gaussianStart", param(o.gaussianStart)},
                        {"gaussianEnd", param(o.gaussianEnd)}});
    } else {
      e = "unknown effect";
    }
    if (!e.empty()) return k + ": " + e;
  }
  out = std::move(p);
  return {};
}

}  // namespace eng
