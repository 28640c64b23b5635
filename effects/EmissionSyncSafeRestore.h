#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Light;
class Material;
class MeshRenderer;
}

// Makes a bulb glow with the light it stands for: the emission of one of the renderer's
// materials follows the light's intensity, so a dead bulb looks dead. It always works on its
// own copy of the material and gives the renderer back the original when switched off.
class EmissionSyncSafeRestore : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Light> targetLight;
  eng::Ref<eng::MeshRenderer> targetRenderer;
  int materialIndex = 0;
  float intensityFactor = 1;         // 0.1..10
  float minIntensity = 0;            // 0..1, lowest glow factor
  float maxIntensity = 1;            // 0..10, highest glow factor
  float referenceLightIntensity = 1; // the light's intensity that gives a glow factor of 1

  void ForceUpdate();

  bool initialized() const { return isInitialized; }
  const eng::Material* glowingCopy() const { return copy.get(); }

 protected:
  void onEnable() override;
  // After the frame, so that the glow shows whatever the light was set to in this one.
  void onAfterFrame() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool Initialize();
  void Refresh();
  void Restore();

  std::shared_ptr<eng::Material> source;
  std::shared_ptr<eng::Material> copy;
  eng::Color sourceEmission{0, 0, 0, 1};
  float sourceEmissionIntensity = 1;
  float lastLightIntensity = -1;
  bool isInitialized = false;
};
