#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/assets/material.h"
#include "engine/render/assets/mesh.h"

namespace eng {

struct GltfDocument;

// The bones a skinned mesh bends with, as joints of a hierarchy: each joint's name, its parent
// (-1 for a root), where it rests under its parent, and the inverse of where it stood when
// the mesh was bound to it (the model's space).
struct Skeleton {
  struct Joint {
    std::string name;
    int parent = -1;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    Mat4 inverseBind{1};
  };
  std::vector<Joint> joints;  // in the order the mesh's weights name them
  bool empty() const { return joints.empty(); }
  // "Hips/Spine/Neck" for Neck: the path below the skeleton's owner.
  std::string pathOf(int joint) const;
};

// What a .glb under content/models gives a renderer: one mesh (a submesh per material, every
// mesh of the file in the file's own placement), its materials in submesh order, and, for a
// skinned model, its skeleton and the weights on the mesh.
struct Model {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  Skeleton skeleton;
};

// Null with `error` when the document holds nothing to draw or more than one skin.
std::shared_ptr<Model> makeModel(const GltfDocument& doc, std::string name, std::string& error);

}  // namespace eng
