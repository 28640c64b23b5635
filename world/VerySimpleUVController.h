#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Light;
class Material;
class MeshRenderer;
}  // namespace eng

// Marks that only the UV flashlight shows: each object fades in, violet and glowing, while the
// UV light is on and points at it (by distance and angle from the light, nothing ray-cast, so
// walls do not stop it), and fades out otherwise.
class VerySimpleUVController : public eng::Component {
 public:
  // Tunable.
  std::vector<eng::Ref<eng::SceneObject>> uvReactiveObjects;
  eng::Ref<eng::Light> uvLight;
  float detectionAngle = 45;
  float maxDistance = 10;
  eng::Color uvVisibleColor{0.54f, 0.17f, 0.89f, 1};
  float emissionIntensity = 2;
  float invisibleAlpha = 0;
  float transitionSpeed = 5;

  // For tests: the current opacity of the n-th usable object.
  float opacity(size_t n) const { return n < records_.size() ? records_[n].alpha : -1; }
  bool revealed(size_t n) const { return n < records_.size() && records_[n].visible; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  struct Record {
    eng::Ref<eng::SceneObject> object;
    eng::Ref<eng::MeshRenderer> renderer;
    eng::Material* material = nullptr;  // the renderer's own copy
    eng::Color original;
    float alpha = 0;
    bool visible = false;
  };
  bool lightPointsAt(const eng::Vec3& position) const;

  std::vector<Record> records_;
};
