#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine_scope.h"

namespace eng {
class Material;
class MeshRenderer;
}

// A lamp shorting out: its material flashes, falls back to its colour or to black, and now
// and then blacks out for a while, in cycles that run until the effect is stopped.
class MaterialShortCircuit : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::MeshRenderer> targetRenderer;  // the renderer on this object when not set
  eng::Color baseColor{1, 1, 1, 1};            // left white: the material's own colour
  eng::Color flashColor{1.5f, 1.5f, 1.5f, 1.5f};
  eng::Color darkColor{0, 0, 0, 1};
  float minFlashDuration = 0.05f;
  float maxFlashDuration = 0.2f;
  float minTimeBetweenFlashes = 0.05f;
  float maxTimeBetweenFlashes = 0.5f;
  float blackoutChance = 0.3f;
  float minBlackoutDuration = 0.1f;
  float maxBlackoutDuration = 0.7f;
  bool startOnAwake = true;
  bool useEmission = false;
  eng::Color emissionColor{1, 1, 1, 1};
  float emissionIntensity = 1;

  void StartShortCircuit();
  void StopShortCircuit();
  bool active() const { return isActive; }

 protected:
  void onStart() override;
  void onDisable() override;

 private:
  eng::Routine ShortCircuitEffect();
  eng::Color toward(const eng::Color& look) const;
  void setLook(const eng::Color& color, const eng::Color& emission);

  eng::Material* material = nullptr;  // the renderer's own instance
  bool isActive = false;
  eng::RoutineSlot effectRoutine{*this};
};
