/*
 * Keeps a tree of local poses and derives the world values from it on demand. Setters store a
 * local value and mark the subtree stale; localToWorld() later rebuilds a stale matrix, asking its
 * parent first. World setters convert through the parent and end in the local setters, so the
 * local values stay the one source. setParent() is the delicate part: it reads the world pose
 * before the links change and writes it back afterwards.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace eng {

// A stale transform has no fresh one below it, because localToWorld() refreshes the parents before
// it clears its own flag. The early return relies on that, and it makes repeated moves of one
// object cheap.
void Transform::markDirty() {
  if (dirty_) return;  // everything below is already stale
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    // A point is scaled first, then turned, then moved: with scale 2, no rotation and position x =
    // 5, the local point x = 1 lands at 7.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and ignores the rotations between levels, so a turned child of an
  // unevenly scaled parent gets only an approximation.
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p);
}

void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::translate(const Vec3& d, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::rotate(const Vec3& euler, Space space) {
  const Quat r = eulerToQuat(euler);
  // The side of the product picks the axes: on the right, the turn is about the object's own axes;
  // on the left, about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  const Quat r = angleAxis(degrees, axis);
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  // A target practically at this position gives no direction to look in, so the rotation stays as
  // it is.
  if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, up));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  const Vec3 p = position();
  const Quat r = rotation();
  const Vec3 s = lossyScale();
  // The owner hears of the move twice: here, while the old links still stand, and at the end, when
  // the new links and the pose are in place.
  object_.reparenting(parent ? &parent->object() : nullptr);
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // With the flag cleared, markDirty() can't take its early return and does its walk even if this
  // transform was already stale.
  dirty_ = false;
  markDirty();
  if (keepWorld) {
    setPosition(p);
    setRotation(r);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes 3
    // locally. An axis where the parent's scale is zero takes the old world value undivided.
    setLocalScale(Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z));
  }
  object_.reparented();
}

int Transform::siblingIndex() const {
  if (!parent_) return object_.rootIndex();
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The index counts places after the removal: moving A to 2 in A, B, C gives B, C, A. Larger
  // values also mean the end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::findInDescendants(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->object().name() == name) return c;
    if (Transform* deeper = c->findInDescendants(name)) return deeper;
  }
  return nullptr;
}

// Takes one name per round and follows the first child that bears it, without going back to try a
// namesake. An empty path gives this transform itself.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->object().name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace eng
