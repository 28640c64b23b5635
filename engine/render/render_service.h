#pragma once
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/assets/renderer_data.h"
#include "engine/render/frame/render_frame.h"
#include "engine/render/frame/renderer.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class PostProcessVolume;

// Draws the scene: gathers the enabled cameras, lights, renderers and volumes each frame into
// one RenderFrame, with the interface on top, and hands it to the renderer. Without a GPU the
// null renderer still works out what each camera sees, so visibility behaves the same headless.
class RenderService : public Service {
 public:
  explicit RenderService(World& world);
  ~RenderService() override;
  int order() const override { return 100; }  // after the interface has laid itself out

  void setRenderer(std::unique_ptr<Renderer> renderer);
  Renderer& renderer() { return *renderer_; }
  // The pipeline's full-screen features (the fog), shared by every scene.
  RendererData& pipeline() { return pipeline_; }
  Color ambient{0.02f, 0.022f, 0.026f, 1};
  float renderScale = 1;  // see RenderFrame::renderScale
  const FrameStats& lastFrame() const { return stats_; }
  // Wall-clock seconds of the last frame: its simulation (from this service's turn at the start
  // of the frame, after the input and the interface, to the drawing) and its drawing.
  double lastSimulationSeconds() const { return simulationSeconds_; }
  double lastRenderSeconds() const { return renderSeconds_; }
  // The screen in pixels: the input's window size.
  Vec2 screenSize() const;

  void beginFrame() override;
  void render() override;
  // Not scheduled for now: with every form of every draw (88 for the first floor), software GL
  // took over a minute for it on a loaded machine. See RenderService::prepare.
  void sceneLoaded() override {}

  // Components announce themselves while they are enabled.
  void add(Camera& c) { cameras_.push_back(&c); }
  void add(Light& l) { lights_.push_back(&l); }
  void add(MeshRenderer& r);
  void add(PostProcessVolume& v) { volumes_.push_back(&v); }
  void add(ParticleSystem& p) { particleSystems_.push_back(&p); }
  void remove(Camera& c);
  void remove(Light& l);
  void remove(MeshRenderer& r);
  void remove(PostProcessVolume& v);
  void remove(ParticleSystem& p);

 private:
  std::unique_ptr<Renderer> renderer_;
  RendererData pipeline_;
  RenderFrame frame_;
  FrameStats stats_;
  std::chrono::steady_clock::time_point frameBegan_{};
  double simulationSeconds_ = 0, renderSeconds_ = 0;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<PostProcessVolume*> volumes_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<MeshRenderer*> drawn_;  // the renderer of each item of the frame
  std::vector<MeshRenderer*> notifying_;
  int prepareIn_ = 0;  // frames until the scene is prepared for; 0: it was

  // Everything of the scene that can be drawn, shown or not yet: the close-up viewers, the
  // flashlight still in its drawer.
  void prepare();
};

}  // namespace eng
