#pragma once
#include <vector>

#include "game/ComfortListener.h"

namespace eng {
class MeshRenderer;
class SceneObject;
}  // namespace eng

// For a player who cannot bear spiders (the ARACHNOPHOBIA setting): the spider's body, whatever
// it is made of, is hidden and a stand-in is drawn in its place, a hunched bundle of black rags
// with two pale eyes, riding the body's "Body" joint so that it rears, drops and leaps as the
// spider does. Only what is drawn changes: the spider's colliders, its moves and its bite stay.
// The setting is followed at once when the player changes it.
class SpiderStandIn : public ComfortListener {
 public:
  void ComfortChanged() override;
  bool standingIn() const { return standingIn_; }

 protected:
  void onStart() override;

 private:
  void build();
  // Every renderer under the figure but the stand-in's own.
  std::vector<eng::MeshRenderer*> bodyRenderers();

  eng::SceneObject* standIn_ = nullptr;
  bool standingIn_ = false;
};
