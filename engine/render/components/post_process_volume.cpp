/*
 * Connects post-processing volumes and fog to the RenderService, and reads profiles from scene
 * JSON. A volume registers itself while enabled and is described afresh by desc(); fog instead
 * becomes a full-screen pass in the service's pipeline. The readers return an empty string on
 * success and otherwise a message, which each level prefixes with the key it was reading.
 */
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
  // Borrowed from the component, which shares ownership of the profile.
  d.profile = profile.get();
  d.global = isGlobal;
  const Vec3 c = transform().position();
  d.box = BoundingBox{c - size * 0.5f, c + size * 0.5f};
  d.blendDistance = blendDistance;
  d.weight = weight;
  d.priority = priority;
  return d;
}

// The pass is found by name, so enabling fog again replaces the material of the existing pass and
// does not add a second one.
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
// {"intensity": 0.3, "active": true}: each value the effect lists, by name; an unknown one is an error.
template <class O>
std::string readOverride(const Json& j, O& o, LoadContext& ctx) {
  // Fails at the first bad key; values read before it have already been written to the effect,
  // which is why the caller fills a temporary profile.
  if (!j.is_object()) return "expected an object of values";
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string e;
    bool known = false;
    if (it.key() == "active") {
      known = true;
      e = readValue(*it, o.active, ctx);
    }
    O::eachValue(o, o, [&](const char* name, auto& param, auto&) {
      // Once a key has found its value, the remaining parameters are skipped.
      if (known || it.key() != name) return;
      known = true;
      // Read into a copy, so a failed read leaves the parameter as it was and not overridden.
      auto v = param.value;
      e = readValue(*it, v, ctx);
      if (e.empty()) param.override(v);
    });
    if (!known) return "unknown value \"" + it.key() + "\"";
    if (!e.empty()) return it.key() + ": " + e;
  }
  return {};
}
}  // namespace

std::string readValue(const Json& j, std::shared_ptr<PostProfile>& out, LoadContext& ctx) {
  if (!j.is_object()) return "expected a profile: an object of effects";
  // The caller's profile is replaced after the last effect has been read, so an error leaves it
  // untouched.
  auto p = std::make_shared<PostProfile>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    std::string e;
    if (k == "filmGrain") e = readOverride(*it, p->add<FilmGrain>(), ctx);
    else if (k == "colorAdjustments") e = readOverride(*it, p->add<ColorAdjustments>(), ctx);
    else if (k == "vignette") e = readOverride(*it, p->add<Vignette>(), ctx);
    else if (k == "lensDistortion") e = readOverride(*it, p->add<LensDistortion>(), ctx);
    else if (k == "chromaticAberration") e = readOverride(*it, p->add<ChromaticAberration>(), ctx);
    else if (k == "bloom") e = readOverride(*it, p->add<Bloom>(), ctx);
    else if (k == "depthOfField") e = readOverride(*it, p->add<DepthOfField>(), ctx);
    else e = "unknown effect";
    // If bloom has no value called glow, {"bloom": {"glow": 1}} gives: bloom: unknown value
    // "glow".
    if (!e.empty()) return k + ": " + e;
  }
  out = std::move(p);
  return {};
}

}  // namespace eng
