#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

// The giant spider's body, built from primitives when the component is created: a swollen
// abdomen, a thorax with a cluster of glowing eyes and two fangs, and eight legs of two
// segments each. Its joints are named so that the spider clips under content/anims can move
// them: "Body" (the whole body, for rearing up), "Body/Leg0".."Body/Leg7" (hips, right side
// 0-3 front to back, left side 4-7) and "Body/LegN/Knee".
//
// The body is centred on the object's origin and its feet reach `footDepth` below it, so a
// controller centred on the origin stands on its feet upright and touches the ceiling with
// them when turned upside down.
class SpiderFigure : public eng::Component {
 public:
  // Tunable.
  eng::Color shell{0.09f, 0.07f, 0.06f, 1};
  eng::Color markings{0.55f, 0.5f, 0.42f, 1};
  eng::Color eyes{1.0f, 0.12f, 0.05f, 1};
  float eyeGlow = 2.5f;

  static constexpr float footDepth = 0.35f;
  static constexpr int legCount = 8;

  // The yaw of each hip: legs fan out forward and back from each side.
  static float hipYaw(int leg);

 protected:
  void onCreate() override;
};
