#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace eng {

class Component;
class Collider;
class World;

// An object of the scene graph: a name, a tag, a layer, an active flag, a transform and its
// components. Objects are made and destroyed by their World.
class SceneObject : public Tracked {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  // "Root/Child/Grandchild", for messages.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Kept when the world switches scenes (only for objects without a parent).
  bool persistent() const { return persistent_; }
  void setPersistent(bool p = true) { persistent_ = p; }
  bool destroyPending() const { return destroyPending_; }

  // Builds T from the arguments and returns it by its own type. The downcast holds because
  // attach() returns the very object it was given.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& attach(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // T may be a base class or an interface, since dynamic_cast does the matching. The earliest
  // attached match wins, and null means there is none.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first in child order.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    // An inactive object makes its whole subtree inactive, so the search can stop here without
    // visiting the children.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (auto* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    // Unlike the child searches, this one doesn't look at the active flags, so a component on an
    // inactive ancestor is found too.
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->object().getComponent<T>()) return c;
    return nullptr;
  }

  // Reach every enabled component of this object.
  void sendTriggerEnter(Collider& other);
  void sendTriggerStay(Collider& other);
  void sendTriggerExit(Collider& other);
  void sendTapped();

 private:
  friend class World;
  friend class Transform;

  // Appends to one shared vector in the same order as getComponentInChildren(), so the first
  // element here is what that method would return.
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform_.children()) c->object().collectInChildren(out, includeInactive);
  }
  // Transform::setParent must call these two as a pair around the link change; reparented() relies
  // on what reparenting() stored.
  void reparenting(SceneObject* newParent);
  void reparented();
  int rootIndex() const;

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  bool activeBeforeReparent_ = false;
  bool batched_ = false;  // waiting in the world's open batch: a flag, not a search of the batch
  size_t worldSlot_ = 0;  // where the world keeps it, so that removing it needs no search
  // Declared before components_, so it is destroyed after them and still exists while component
  // destructors run.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
