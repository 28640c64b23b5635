/*
 * Gathers the world's registered cameras, lights, mesh renderers, particle systems and volumes
 * into one frame and hands it to the current renderer. The lists hold plain pointers, so
 * components have to be taken off through remove before they die. Each render call refills frame_,
 * may run prepare on it, draws it, and then tells the mesh renderers whether they were seen.
 * beginFrame has to come earlier in the same frame, because render measures the simulation's time
 * from it.
 */
#include "engine/render/render_service.h"

#include <chrono>
#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/light.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/particle_system.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/ui/ui_service.h"

namespace eng {

namespace {
// Keeps the order of what remains and does nothing when the item is absent. It only forgets the
// pointer and destroys nothing.
template <class T>
void erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
}  // namespace

// Starting with the null renderer means renderer_ is never empty, so the other methods call it
// without a check.
RenderService::RenderService(World& world) : Service(world), renderer_(makeNullRenderer()) {}
RenderService::~RenderService() = default;

void RenderService::setRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = renderer ? std::move(renderer) : makeNullRenderer(); }

Vec2 RenderService::screenSize() const { return world().service<Input>().screenSize(); }

void RenderService::remove(Camera& c) { erase(cameras_, &c); }
void RenderService::remove(Light& l) { erase(lights_, &l); }
// drawn_ runs parallel to the frame's items, so entries are nulled rather than erased: erasing one
// would pair every later renderer with another item's visibility. A renderer with three submeshes
// has three entries to clear.
void RenderService::remove(MeshRenderer& r) {
  erase(renderers_, &r);
  std::replace(drawn_.begin(), drawn_.end(), &r, static_cast<MeshRenderer*>(nullptr));
}
void RenderService::remove(PostProcessVolume& v) { erase(volumes_, &v); }
void RenderService::remove(ParticleSystem& p) { erase(particleSystems_, &p); }

void RenderService::beginFrame() { frameBegan_ = std::chrono::steady_clock::now(); }

// Shows the renderer the whole world ahead of need, including objects that are switched off. Size,
// time, ambient light, lights and particles come from frame_, so that has to be filled first. The
// gathered frame is local and gone on return.
void RenderService::prepare() {
  if (!renderer_->hasGpu()) return;
  RenderFrame all;
  all.width = frame_.width;
  all.height = frame_.height;
  all.time = frame_.time;
  all.ambient = frame_.ambient;
  all.pipeline = &pipeline_;
  std::vector<LightDesc> hidden;  // lights that are off now
  for (SceneObject* root : world().roots()) {
    for (Camera* c : root->getComponentsInChildren<Camera>(true)) all.cameras.push_back(c->view());
    for (Light* l : root->getComponentsInChildren<Light>(true))
      if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) hidden.push_back(l->desc());
    for (PostProcessVolume* v : root->getComponentsInChildren<PostProcessVolume>(true)) all.volumes.push_back(v->desc());
    for (MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>(true)) {
      // Without materials, size() - 1 would wrap round to a huge index, so such renderers are
      // passed over before any lookup.
      if (!r->mesh || r->materials.empty()) continue;
      const int submeshes = static_cast<int>(r->mesh->submeshes.size());
      for (int i = 0; i < submeshes; ++i)
        all.items.push_back({r->mesh.get(), i, r->materials[std::min<size_t>(i, r->materials.size() - 1)].get(),
                             r->transform().localToWorld(), r->object().layer(), r->castShadows});
    }
  }
  all.particles = frame_.particles;
  // A draw takes the lamps that reach it, so its forms go with the lights that are on: first as
  // they are now, with the flashlight, then with every light on, as where a close-up's own
  // light comes on with it.
  all.lights = frame_.lights;
  // Of the lights that are off, only spots with a shadow or a cookie are added. Each goes in at
  // the front, so the last one found ends up first, ahead of those already lit.
  for (const LightDesc& l : hidden)
    if (l.type == LightType::Spot && (l.shadows || l.cookie)) all.lights.insert(all.lights.begin(), l);
  renderer_->prepare(all);
}

void RenderService::render() {
  const auto began = std::chrono::steady_clock::now();
  simulationSeconds_ = std::chrono::duration<double>(began - frameBegan_).count();
  const Vec2 size = screenSize();
  frame_.clear();
  frame_.width = static_cast<int>(size.x);
  frame_.height = static_cast<int>(size.y);
  frame_.time = static_cast<float>(world().time().realTime());
  frame_.ambient = ambient;
  frame_.renderScale = renderScale;
  frame_.pipeline = &pipeline_;
  for (Camera* c : cameras_) frame_.cameras.push_back(c->view());
  for (Light* l : lights_) frame_.lights.push_back(l->desc());
  // Gets one entry for each item pushed below, in the same order, so that an index into the
  // renderer's visibility results leads back to the mesh renderer.
  drawn_.clear();
  for (MeshRenderer* r : renderers_) {
    // A renderer skipped here has no items, so it is reported as not visible at the end.
    if (!r->mesh || r->materials.empty()) continue;
    // Inside this loop the name hides the world() method.
    const Mat4& world = r->transform().localToWorld();
    const int submeshes = static_cast<int>(r->mesh->submeshes.size());
    // Only skinned meshes carry a pose. The frame keeps the pointer, so the pose must stay valid
    // until renderFrame returns.
    const std::vector<Mat4>* bones = r->mesh->skin.empty() ? nullptr : r->pose();
    for (int i = 0; i < submeshes; ++i) {
      const Material* m = r->materials[std::min<size_t>(i, r->materials.size() - 1)].get();
      frame_.items.push_back({r->mesh.get(), i, m, world, r->object().layer(), r->castShadows, bones});
      drawn_.push_back(r);
    }
  }
  for (ParticleSystem* p : particleSystems_)
    if (p->material && p->simulation.particleCount() > 0)
      frame_.particles.push_back({&p->simulation, p->material.get(), p->transform().localToWorld(), p->object().layer()});
  for (PostProcessVolume* v : volumes_) frame_.volumes.push_back(v->desc());
  if (auto* ui = world().findService<UiService>()) frame_.ui = &ui->drawList();
  // A countdown: set to 3, it prepares during the third render and then rests at 0. It sits after
  // the gathering because prepare reads frame_, and before the draw so that this frame already
  // benefits.
  if (prepareIn_ > 0 && --prepareIn_ == 0) prepare();
  stats_ = renderer_->renderFrame(frame_);

  // A renderer is visible when any of its submeshes was seen by any camera.
  for (MeshRenderer* r : renderers_) r->seen_ = false;
  // The results may be shorter than drawn_; items beyond their end count as unseen. Flags are only
  // ever raised here, so one visible submesh is enough.
  for (size_t i = 0; i < drawn_.size() && i < stats_.itemVisible.size(); ++i)
    if (drawn_[i] && stats_.itemVisible[i]) drawn_[i]->seen_ = true;
  // A visibility listener may switch renderers on or off: walk a copy, kept between frames.
  notifying_.assign(renderers_.begin(), renderers_.end());
  // Runs after all flags are settled, so a listener that changes renderers_ cannot disturb the
  // results.
  for (MeshRenderer* r : notifying_) r->setVisible(r->seen_);
  // Covers gathering, any preparation, drawing and the visibility listeners.
  renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace eng
