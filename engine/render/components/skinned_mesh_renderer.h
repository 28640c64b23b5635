#pragma once
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/render/components/mesh_renderer.h"

namespace eng {

// Draws a model bent by its skeleton. When it is created it builds the skeleton's joints as
// objects under its own ("Hips", "Hips/Spine"...), or takes those already there by the same
// paths, so that clips, head tracking and whatever else move joints by path move its bones; as
// it is drawn, each bone is where its joint stands. The bending is done on the GPU, so the CPU
// pays one matrix product a bone a frame.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  // The joint objects in the skeleton's order; empty until created, or without a skeleton. A
  // joint object destroyed since leaves its bone where it last stood.
  const std::vector<Ref<SceneObject>>& joints() const { return joints_; }
  // Each bone's placement in this object's space, as of the last frame drawn.
  const std::vector<Mat4>& bones() const { return bones_; }
  void updateBones();

 protected:
  void onCreate() override;
  const std::vector<Mat4>* pose() override;

 private:
  std::vector<Ref<SceneObject>> joints_;
  std::vector<Mat4> bones_;
};

}  // namespace eng
