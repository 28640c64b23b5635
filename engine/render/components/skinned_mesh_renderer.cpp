/*
 * Ties a model's skeleton to scene objects and turns their poses into bone matrices. onCreate
 * finds or makes an object for each joint and sizes the bone list; pose() then refreshes that list
 * and hands it out. Joints and bones share the skeleton's indices.
 */
#include "engine/render/components/skinned_mesh_renderer.h"

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(SkinnedMeshRenderer) {
  t.field("model", &MeshRenderer::model).required();
  t.field("materials", &MeshRenderer::materials);
  t.field("castShadows", &MeshRenderer::castShadows);
}

void SkinnedMeshRenderer::onCreate() {
  MeshRenderer::onCreate();
  if (!model || model->skeleton.empty()) {
    log::error("SkinnedMeshRenderer on \"" + log::printable(object().name()) + "\": its model has no skeleton");
    return;
  }
  const Skeleton& skeleton = model->skeleton;
  const size_t n = skeleton.joints.size();
  // Parents are made before their children, whatever order the skin lists them in.
  std::vector<int> depth(n, 0), order(n);
  // Depth is the number of ancestors: a root, its child and its grandchild get 0, 1 and 2. The
  // limit on depth ends the walk if the parents form a loop.
  for (size_t i = 0; i < n; ++i)
    for (int p = skeleton.joints[i].parent; p >= 0 && depth[i] <= static_cast<int>(n); p = skeleton.joints[p].parent) ++depth[i];
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] < depth[b]; });
  joints_.assign(n, Ref<SceneObject>());
  for (int i : order) {
    const Skeleton::Joint& j = skeleton.joints[i];
    SceneObject* parent = j.parent >= 0 ? joints_[j.parent].get() : &object();
    if (!parent) continue;
    Transform* found = parent->transform().find(j.name);
    SceneObject* o = found ? &found->object() : &world().createObject(j.name, &parent->transform());
    // Only objects made here take the skeleton's rest pose; those already present keep their own
    // transform and layer.
    if (!found) {
      o->transform().setLocalPosition(j.position);
      o->transform().setLocalRotation(j.rotation);
      o->transform().setLocalScale(j.scale);
      o->setLayer(object().layer());
    }
    joints_[i] = o;
  }
  bones_.assign(n, Mat4(1));
}

void SkinnedMeshRenderer::updateBones() {
  if (!model) return;
  const Mat4 toLocal = transform().worldToLocal();
  // Read from right to left: the inverse bind matrix takes a vertex into the joint's space, the
  // joint's matrix into the world, and toLocal into this object's space.
  for (size_t i = 0; i < joints_.size(); ++i)
    if (SceneObject* j = joints_[i].get()) bones_[i] = toLocal * j->transform().localToWorld() * model->skeleton.joints[i].inverseBind;
}

const std::vector<Mat4>* SkinnedMeshRenderer::pose() {
  // No bones means that creation found no skeleton, and null has the mesh drawn rigid.
  if (bones_.empty()) return nullptr;
  updateBones();
  return &bones_;
}

}  // namespace eng
