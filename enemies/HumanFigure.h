#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Animation;
class AnimationClip;
}  // namespace eng

// A person made of primitives hung on joints, for the asylum's residents. When the component
// is created it builds this hierarchy under its object (feet at the object's origin, facing +z):
//
//   Hips ─┬─ Spine ─┬─ Neck ─ Head ─ [Mouth]
//         │         ├─ ShoulderL ─ ElbowL ─ HandL
//         │         └─ ShoulderR ─ ElbowR ─ HandR ─ [Martillo]
//         ├─ LegL ─ KneeL ─ FootL
//         └─ LegR ─ KneeR ─ FootR
//
// Each joint's origin sits at the joint, so the figure clips turn it with rotation tracks on
// paths such as "Hips/Spine/ShoulderR/ElbowR" (see jointPath). The clips are content files,
// content/anims/figure_<name>.json, one per name in kClipNames; each keys every joint, so a
// plain play from any clip to any other leaves no limb where the previous clip put it. The
// mouth is no joint: only the specter's scream ("Espectra_Grito") opens it, by its scale.
//
// In a scene: put "HumanFigure" on the enemy's object before its "Animation", and list the
// figure clips the enemy uses in the Animation's "clips" ("figure_idle", "figure_walk"...).
// In code: add the component to an inactive object (or set the fields before it is created),
// or call build() yourself; addClips() hands the clips to an Animation.
//
// The look is a set of colours; a colour with alpha 0 leaves that garment out (no coat, bare
// head). `height` scales the whole figure; `bulk` widens torso and limbs.
class HumanFigure : public eng::Component {
 public:
  static constexpr const char* kClipNames[] = {"idle", "walk", "run", "attack", "sleep", "wake"};

  // Tunable.
  eng::Color skin{0.80f, 0.66f, 0.58f, 1};
  eng::Color hair{0.16f, 0.12f, 0.10f, 1};
  eng::Color shirt{0.70f, 0.72f, 0.68f, 1};
  eng::Color trousers{0.25f, 0.27f, 0.30f, 1};
  eng::Color shoes{0.10f, 0.09f, 0.08f, 1};
  eng::Color coat{0, 0, 0, 0};  // a long coat to the knees over the shirt
  float height = 1.8f;          // metres, to the top of the head
  float bulk = 1.f;
  std::string prop;             // "hammer": a sledgehammer in the right hand, named "Martillo"

  // Builds the joints once; later calls do nothing. Returns the hips.
  eng::SceneObject* build();
  bool built() const { return hips_ != nullptr; }
  // The joint of that name ("Head", "HandR"...), null when the figure has none.
  eng::SceneObject* joint(std::string_view name) const;

  // "Hips/Spine/Neck/Head" for "Head"; empty for a name that is not a joint.
  static std::string jointPath(std::string_view name);
  // Adds every figure clip to the animation, named "figure_idle"..., the clips left as the files
  // say (idle, walk, run and sleep loop; attack and wake play once). Returns how many it found.
  static int addClips(eng::Animation& animation);

 protected:
  void onCreate() override;

 private:
  eng::SceneObject* hips_ = nullptr;
};
