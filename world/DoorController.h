#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Animation;
class Collider;
}  // namespace eng
class AudioPlayer;

// A swinging door: its open and close clips on its Animation, its sounds through the shared
// sound-effect player. A swing is never reversed midway; it ends when 99 % of its clip has run.
// While it swings its collider is a trigger, so it neither blocks nor shoves whoever stands in
// its way.
class DoorController : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Animation> doorAnimation;
  int openAnimationIndex = 0;
  int closeAnimationIndex = 1;
  // The state the door stands in or is swinging to; the hammer enemy reads it directly.
  bool isOpen = false;
  eng::Ref<AudioPlayer> audioplayer;

  // `valor` picks the sounds: 1 for the player's doors, 2 for bathroom doors and the enemy.
  void ToggleDoor(int valor);
  bool IsOpen() const { return isOpen; }
  // Only for the end event the door adds to each of its clips.
  void OnAnimationEnd();

 protected:
  void onStart() override;

 private:
  void CheckAndFixLayer();
  void BlockWayWhileShut();
  bool validClipPosition(int position) const;

  std::vector<std::string> animationNames;
  bool isAnimating = false;
  eng::Ref<eng::Collider> doorCollider;
};
