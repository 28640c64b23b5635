#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

// Turns an enemy's head toward the player who comes near, after the animation has posed the
// body, never more than `maxLookAngle` from where the head rests, and fading the tracking in
// and out with the distance. It moves nothing but the head.
class EnemyHeadLookAt : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> headBone;      // its own object when unset
  // A head built at run time (a figure's joint) is named by its path under this object
  // instead, "Hips/Spine/Neck/Head"; it is looked up before the first frame.
  std::string headPath;
  eng::Ref<eng::SceneObject> playerTarget;  // found by the tag "Player" when unset
  float rotationSpeed = 2;
  float maxLookAngle = 60;
  eng::Vec3 headForwardDirection{0, 0, 1};  // where the head looks at rest, in its parent's frame
  float fullDetectionDistance = 8;
  float noDetectionDistance = 15;

  float tracking() const { return detectionFactor; }

 protected:
  void onStart() override;
  void onAfterFrame() override;

 private:
  eng::Quat initialRotation{1, 0, 0, 0};
  // A head without a parent looks in the world's frame.
  eng::Ref<eng::SceneObject> headParent;
  float detectionFactor = 0;
};
