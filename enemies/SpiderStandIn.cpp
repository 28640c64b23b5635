#include "enemies/SpiderStandIn.h"

#include <functional>

#include "engine/core/world.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(SpiderStandIn) {}

namespace {

void part(World& world, Transform& parent, const char* shape, const Vec3& at, const Vec3& scale,
          const std::shared_ptr<Material>& material) {
  SceneObject& o = world.createObject("Rag", &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = RenderAssets::global().mesh(shape);
  r.materials = {material};
}

}  // namespace

// Applies an option that was already on, without waiting for a change.
void SpiderStandIn::onStart() { ComfortChanged(); }

void SpiderStandIn::build() {
  World& w = world();
  // On the body's joint when the figure has one, so that the stand-in moves with its clips.
  Transform* body = transform().find("Body");
  SceneObject& holder = w.createObject("StandIn", body ? body : &transform());
  standIn_ = &holder;
  auto rags = RenderAssets::plain(Color(0.05f, 0.045f, 0.04f, 1), "StandInRags");
  auto eye = RenderAssets::plain(Color(0.85f, 0.85f, 0.75f, 1), "StandInEyes");
  eye->emissionColor = Color(0.5f, 0.5f, 0.45f, 1);
  eye->enableKeyword(Material::kEmissionKeyword);
  Transform& t = holder.transform();
  part(w, t, "Sphere", {0, 0.02f, -0.1f}, {0.8f, 0.5f, 0.9f}, rags);
  part(w, t, "Sphere", {0.18f, 0.16f, -0.3f}, {0.4f, 0.3f, 0.4f}, rags);
  part(w, t, "Sphere", {-0.2f, 0.12f, 0.05f}, {0.35f, 0.28f, 0.35f}, rags);
  part(w, t, "Sphere", {0, 0.1f, 0.3f}, {0.42f, 0.36f, 0.36f}, rags);
  for (float side : {-1.f, 1.f}) part(w, t, "Sphere", {side * 0.08f, 0.16f, 0.46f}, Vec3(0.07f), eye);
}

std::vector<MeshRenderer*> SpiderStandIn::bodyRenderers() {
  std::vector<MeshRenderer*> found;
  std::function<void(Transform&)> walk = [&](Transform& at) {
    // Stopping at the holder leaves out its whole subtree; otherwise ComfortChanged would disable
    // the rags and eyes along with the spider.
    if (standIn_ && &at == &standIn_->transform()) return;
    if (auto* r = at.object().getComponent<MeshRenderer>()) found.push_back(r);
    for (Transform* child : at.children()) walk(*child);
  };
  walk(transform());
  return found;
}

void SpiderStandIn::ComfortChanged() {
  const bool on = options::read(options::kArachnophobia);
  if (on && !standIn_) build();
  // The renderers are gathered afresh on each change, so no list of pointers has to be kept valid
  // while parts come and go.
  for (MeshRenderer* r : bodyRenderers()) r->setEnabled(!on);
  if (standIn_) standIn_->setActive(on);
  standingIn_ = on;
}
