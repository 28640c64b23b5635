#pragma once
#include "engine/core/component.h"
#include "engine/render/frame/post_profile.h"

namespace eng {
class PostProcessVolume;
}

// Turns the menu scene's depth of field into a bokeh blur while it is enabled, and puts the
// scene's own settings back when it is disabled. Where the quality setting has switched the
// depth of field off, it leaves it off.
class MenuBokehEffect : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::PostProcessVolume> postProcessVolume;
  float bokehFocusDistance = 10;
  float bokehFocalLength = 50;
  float bokehAperture = 5.6f;
  int bokehBladeCount = 5;
  float bokehBladeCurvature = 0.5f;
  float bokehBladeRotation = 0;

  void AdjustBokehIntensity(float aperture);
  void CheckAndApplyBokehEffect();

 protected:
  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  eng::DepthOfField* depthOfField() const;
  void record();
  void apply();

  eng::DepthOfField::Mode originalMode = eng::DepthOfField::Mode::Off;
  float originalFocusDistance = 10, originalFocalLength = 50, originalAperture = 5.6f;
  int originalBladeCount = 5;
  float originalBladeCurvature = 1, originalBladeRotation = 0;
  bool haveOverride_ = false;
};
