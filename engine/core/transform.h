#pragma once
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and its place in the
// hierarchy. World values are derived and cached until something above changes.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : object_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return object_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  // Angles are in degrees and are converted to a quaternion, the only form stored, so the angles
  // read back may differ while describing the same rotation.
  void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return quatToEuler(rotation()); }
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
  void setPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  const Mat4& localToWorld() const;
  // The inverse is not cached, so a loop over many points does better to keep the result.
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
  Vec3 inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  enum class Space { Self, World };
  void translate(const Vec3& d, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& target, const Vec3& up = kUp);

  Transform* parent() const { return parent_; }
  // keepWorld keeps the world pose; otherwise the local values stay and the world pose moves.
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // A descendant by a path of names separated by '/', inactive ones included.
  Transform* find(std::string_view path) const;
  // The first descendant of that name, depth first; null when there is none.
  Transform* findInDescendants(std::string_view name) const;
  bool isChildOf(const Transform& ancestor) const;
  Transform& root();

 private:
  friend class World;
  void markDirty();

  SceneObject& object_;
  Vec3 localPosition_{0, 0, 0};
  // The identity rotation, with w given first.
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  // Not owned; the order is the sibling order that siblingIndex() reports and searches follow.
  std::vector<Transform*> children_;
  // Mutable because the const localToWorld() fills the cache, so even reading a world position can
  // write to this object and its ancestors.
  mutable Mat4 world_{1};
  // Starts stale, so the first read computes the matrix.
  mutable bool dirty_ = true;
};

}  // namespace eng
