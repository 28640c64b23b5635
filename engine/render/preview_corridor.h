#pragma once
#include <memory>
#include <vector>

#include "engine/render/assets/render_assets.h"
#include "engine/render/assets/render_texture.h"
#include "engine/render/frame/post_profile.h"
#include "engine/render/frame/render_frame.h"

namespace eng {

// A ward corridor at night, built without any scene: plastered walls over a painted dado,
// a tiled floor, doors, a bed left in the corridor, two failing ceiling lamps (one spitting
// sparks) and the player's flashlight. The screenshot command, the renderer's tests and its
// benchmark all draw it. `extraLamps` hangs more lamps further down for heavier frames.
class PreviewCorridor {
 public:
  explicit PreviewCorridor(RenderAssets& assets, int extraLamps = 0);

  // Moves the sparks along.
  void advance(float dt);
  // Describes the corridor for a screen of this size.
  void fill(RenderFrame& frame, int width, int height, float seconds);

  // Where the flashlight and the camera are; tests look for the lit spot around this.
  const CameraView& camera() const { return camera_; }
  // The interface's battery gauge, in screen pixels of a 1280 x 720 screen: its filled part.
  static constexpr float kGaugeX = 40, kGaugeY = 36, kGaugeWidth = 90, kGaugeHeight = 14;
  static Color gaugeColor() { return {0.95f, 0.78f, 0.2f, 1}; }

 private:
  void add(const std::shared_ptr<Mesh>& mesh, const std::vector<std::shared_ptr<Material>>& materials, const Mat4& world,
           bool castShadows = true);
  void addBox(const Vec3& size, const Vec3& centre, const std::shared_ptr<Material>& m, float uvPerUnit);
  void addLamp(const Vec3& at, bool cold, float intensity, float range);

  struct Piece {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    Mat4 world;
    bool castShadows;
  };
  std::vector<Piece> pieces_;
  std::vector<LightDesc> lights_;
  CameraView camera_;
  std::shared_ptr<Texture2D> cookie_;
  PostProfile profile_;
  RendererData pipeline_;
  ParticleSimulation sparks_;
  Mat4 sparksAt_{1};
  std::shared_ptr<Material> sparkMaterial_;
  UiDrawList ui_;
};

}  // namespace eng
