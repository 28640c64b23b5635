/*
 * Turns a table of joints and lists of simple solids into a person: one child object per joint,
 * each with a single mesh whose submeshes match its materials. Creation calls build(), which walks
 * kJoints from the hips outwards, asks partsOf() for the solids of each joint and lets dress()
 * merge and colour them. Colours, height, bulk and prop are read during that one pass, so they
 * must be set before it. Joint lookup and clip paths come from the same table, so renaming a joint
 * there also cuts it off from its clips.
 */
#include "enemies/HumanFigure.h"

#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/core/world.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(HumanFigure) {
  t.field("skin", &HumanFigure::skin);
  t.field("hair", &HumanFigure::hair);
  t.field("shirt", &HumanFigure::shirt);
  t.field("trousers", &HumanFigure::trousers);
  t.field("shoes", &HumanFigure::shoes);
  t.field("coat", &HumanFigure::coat);
  t.field("height", &HumanFigure::height).above(0);
  t.field("bulk", &HumanFigure::bulk).above(0);
  t.field("prop", &HumanFigure::prop);
}

namespace {

// What a part is made of; each joint's mesh has one submesh per kind it uses.
enum class Stuff { Skin, Hair, Shirt, Trousers, Shoes, Coat, Eyes, Iron, Wood };

enum class Shape { Box, Sphere, Capsule, Cylinder };

// Sizes and places are in metres for the 1.8 m figure. dress() scales both by the height, but bulk
// acts on width and depth alone, so a widened part keeps its centre.
struct Part {
  Shape shape;
  Vec3 size;  // bounding size
  Vec3 at;    // centre, in the joint's space
  Stuff stuff;
  bool wide = true;  // widened by the figure's bulk
};

struct Joint {
  const char* name;
  int parent;  // index in kJoints, -1 for the hips
  Vec3 offset; // from the parent joint, for a 1.8 m figure
};

// Proportions of a 1.8 m adult; the right side is +x, the face looks along +z.
constexpr int kHips = 0, kHead = 3, kHandR = 9;
// A parent must stand before its children, because build() looks it up among the joints already
// made, and kHips, kHead and kHandR must keep matching their rows. The offsets add up along a
// limb: a foot sits at 0.92 - 0.03 - 0.44 - 0.41 = 0.04, so its box, 0.08 high, rests on the
// ground at 0.
const std::array<Joint, 16> kJoints{{
    {"Hips", -1, {0, 0.92f, 0}},
    {"Spine", 0, {0, 0.07f, 0}},
    {"Neck", 1, {0, 0.50f, 0}},
    {"Head", 2, {0, 0.09f, 0}},
    {"ShoulderL", 1, {-0.24f, 0.45f, 0}},
    {"ElbowL", 4, {0, -0.29f, 0}},
    {"HandL", 5, {0, -0.26f, 0}},
    {"ShoulderR", 1, {0.24f, 0.45f, 0}},
    {"ElbowR", 7, {0, -0.29f, 0}},
    {"HandR", 8, {0, -0.26f, 0}},
    {"LegL", 0, {-0.1f, -0.03f, 0}},
    {"KneeL", 10, {0, -0.44f, 0}},
    {"FootL", 11, {0, -0.41f, 0}},
    {"LegR", 0, {0.1f, -0.03f, 0}},
    {"KneeR", 13, {0, -0.44f, 0}},
    {"FootR", 14, {0, -0.41f, 0}},
}};

std::vector<Part> partsOf(std::string_view joint, bool coat) {
  const Stuff sleeve = coat ? Stuff::Coat : Stuff::Shirt;
  if (joint == "Hips") {
    std::vector<Part> p{{Shape::Box, {0.34f, 0.18f, 0.21f}, {0, 0, 0}, Stuff::Trousers}};
    // The coat's skirt hangs from the hips so that the legs swing under it.
    if (coat) p.push_back({Shape::Box, {0.42f, 0.52f, 0.26f}, {0, -0.2f, 0.005f}, Stuff::Coat});
    return p;
  }
  if (joint == "Spine") {
    std::vector<Part> p{{Shape::Capsule, {0.38f, 0.56f, 0.22f}, {0, 0.26f, 0}, Stuff::Shirt},
                        {Shape::Sphere, {0.44f, 0.16f, 0.22f}, {0, 0.44f, 0}, Stuff::Shirt}};
    if (coat) {
      // Open at the front: two panels and a back, the shirt showing between them.
      p.push_back({Shape::Box, {0.13f, 0.5f, 0.05f}, {-0.12f, 0.24f, 0.1f}, Stuff::Coat});
      p.push_back({Shape::Box, {0.13f, 0.5f, 0.05f}, {0.12f, 0.24f, 0.1f}, Stuff::Coat});
      p.push_back({Shape::Box, {0.38f, 0.52f, 0.12f}, {0, 0.25f, -0.06f}, Stuff::Coat});
      p.push_back({Shape::Sphere, {0.48f, 0.17f, 0.25f}, {0, 0.45f, 0}, Stuff::Coat});
    }
    return p;
  }
  // The false at the end keeps a part's width whatever the bulk, so that a heavy figure has the
  // same neck, head and hands as a thin one.
  if (joint == "Neck") return {{Shape::Cylinder, {0.1f, 0.12f, 0.1f}, {0, 0.03f, 0}, Stuff::Skin, false}};
  if (joint == "Head")
    return {{Shape::Sphere, {0.19f, 0.24f, 0.21f}, {0, 0.11f, 0.01f}, Stuff::Skin, false},
            {Shape::Sphere, {0.2f, 0.13f, 0.22f}, {0, 0.19f, -0.01f}, Stuff::Hair, false},
            {Shape::Sphere, {0.035f, 0.03f, 0.02f}, {-0.04f, 0.12f, 0.105f}, Stuff::Eyes, false},
            {Shape::Sphere, {0.035f, 0.03f, 0.02f}, {0.04f, 0.12f, 0.105f}, Stuff::Eyes, false},
            {Shape::Box, {0.03f, 0.05f, 0.04f}, {0, 0.09f, 0.115f}, Stuff::Skin, false},
            {Shape::Sphere, {0.03f, 0.06f, 0.04f}, {-0.095f, 0.11f, 0}, Stuff::Skin, false},
            {Shape::Sphere, {0.03f, 0.06f, 0.04f}, {0.095f, 0.11f, 0}, Stuff::Skin, false}};
  if (joint == "ShoulderL" || joint == "ShoulderR")
    return {{Shape::Capsule, {0.1f, 0.33f, 0.1f}, {0, -0.14f, 0}, sleeve}};
  if (joint == "ElbowL" || joint == "ElbowR")
    return {{Shape::Capsule, {0.085f, 0.28f, 0.085f}, {0, -0.12f, 0}, sleeve},
            {Shape::Cylinder, {0.07f, 0.05f, 0.07f}, {0, -0.24f, 0}, Stuff::Skin}};
  if (joint == "HandL" || joint == "HandR")
    return {{Shape::Box, {0.05f, 0.11f, 0.09f}, {0, -0.06f, 0.01f}, Stuff::Skin, false}};
  if (joint == "LegL" || joint == "LegR") return {{Shape::Capsule, {0.15f, 0.48f, 0.15f}, {0, -0.21f, 0}, Stuff::Trousers}};
  if (joint == "KneeL" || joint == "KneeR") return {{Shape::Capsule, {0.12f, 0.44f, 0.12f}, {0, -0.2f, 0}, Stuff::Trousers}};
  if (joint == "FootL" || joint == "FootR") return {{Shape::Box, {0.11f, 0.08f, 0.26f}, {0, 0, 0.05f}, Stuff::Shoes}};
  return {};
}

// The sledgehammer, its origin at the middle of the iron head so that the blow is centred
// there; the handle runs up into the hand.
const std::vector<Part> kHammer{{Shape::Box, {0.11f, 0.12f, 0.26f}, {0, 0, 0}, Stuff::Iron, false},
                                {Shape::Cylinder, {0.04f, 0.62f, 0.04f}, {0, 0.31f, 0}, Stuff::Wood, false}};
constexpr Vec3 kHammerInHand{0, -0.62f, 0.02f};

// The mouth, a dark slit on an object of its own under the head so that a clip can open it by
// scaling it (the specter's scream).
const std::vector<Part> kMouth{{Shape::Sphere, {0.06f, 0.014f, 0.014f}, {0, 0, 0}, Stuff::Eyes, false}};
constexpr Vec3 kMouthInHead{0, 0.045f, 0.106f};

Mesh unitShape(Shape s) {
  switch (s) {
    case Shape::Box: return Mesh::box(Vec3(1));
    case Shape::Sphere: return Mesh::sphere(0.5f, 12, 16);
    case Shape::Cylinder: return Mesh::cylinder(0.5f, 1, 12);
    case Shape::Capsule: break;
  }
  return Mesh::capsule(0.5f, 1, 12);
}

// Makes a new material on each call: joints share none, so recolouring one later leaves the others
// as they are. Eyes, iron and wood have fixed colours, the rest come from the figure.
std::shared_ptr<Material> materialFor(Stuff stuff, const HumanFigure& f) {
  Color c;
  float smoothness = 0.15f;
  switch (stuff) {
    case Stuff::Skin: c = f.skin; smoothness = 0.3f; break;
    case Stuff::Hair: c = f.hair; break;
    case Stuff::Shirt: c = f.shirt; break;
    case Stuff::Trousers: c = f.trousers; break;
    case Stuff::Shoes: c = f.shoes; smoothness = 0.4f; break;
    case Stuff::Coat: c = f.coat; break;
    case Stuff::Eyes: c = {0.04f, 0.03f, 0.03f, 1}; smoothness = 0.8f; break;
    case Stuff::Iron: c = {0.22f, 0.21f, 0.2f, 1}; smoothness = 0.5f; break;
    case Stuff::Wood: c = {0.36f, 0.24f, 0.14f, 1}; smoothness = 0.25f; break;
  }
  auto m = std::make_shared<Material>("figure");
  m->color = c;
  m->smoothness = smoothness;
  return m;
}

// One mesh for the joint, a submesh per stuff in first-use order, and the materials to match.
void dress(SceneObject& joint, const std::vector<Part>& parts, const HumanFigure& f, float scale) {
  auto mesh = std::make_shared<Mesh>(std::string("figure ") + joint.name());
  mesh->submeshes.clear();
  // A stuff's place in this list is both its submesh and its material index, so the lists must
  // grow together. A head gives skin 0, hair 1 and eyes 2, and its later skin parts find index 0
  // again.
  std::vector<Stuff> order;
  auto& renderer = joint.addComponent<MeshRenderer>();
  for (const Part& p : parts) {
    // Skipped before a submesh is opened for it: a bald head gets skin 0 and eyes 1, with no empty
    // submesh or spare material between them.
    if (p.stuff == Stuff::Hair && f.hair.a <= 0) continue;
    int sub = 0;
    while (sub < static_cast<int>(order.size()) && order[sub] != p.stuff) ++sub;
    if (sub == static_cast<int>(order.size())) {
      order.push_back(p.stuff);
      renderer.materials.push_back(materialFor(p.stuff, f));
    }
    Vec3 size = p.size * scale;
    if (p.wide) size.x *= f.bulk, size.z *= f.bulk;
    Vec3 at = p.at * scale;
    // A capsule built at its true proportions keeps round ends when stretched.
    Mesh shape = p.shape == Shape::Capsule ? Mesh::capsule(0.5f, size.y / std::min(size.x, size.z), 12) : unitShape(p.shape);
    // The height is already in the capsule's mesh, so y is stretched by the thinner side only: an
    // upper arm of 0.1 by 0.33 is built 3.3 high and scaled by 0.1. The full size would apply the
    // height twice.
    const Vec3 stretch = p.shape == Shape::Capsule ? Vec3(size.x, std::min(size.x, size.z), size.z) : size;
    mesh->append(shape, glm::scale(glm::translate(Mat4(1), at), stretch), sub);
  }
  renderer.mesh = std::move(mesh);
}

}  // namespace

void HumanFigure::onCreate() { build(); }

SceneObject* HumanFigure::build() {
  if (hips_) return hips_;
  // A height of 0.9 gives 0.5 and halves every offset and size. Zero or less falls back to the
  // proportions of the 1.8 m figure.
  const float scale = height > 0 ? height / 1.8f : 1.f;
  const bool withCoat = coat.a > 0;
  std::vector<SceneObject*> made;
  auto make = [&](const Joint& j) {
    Transform* parent = j.parent < 0 ? &transform() : &made[j.parent]->transform();
    SceneObject& o = world().createObject(j.name, parent);
    o.transform().setLocalPosition(j.offset * scale);
    o.setLayer(object().layer());
    dress(o, partsOf(j.name, withCoat), *this, scale);
    made.push_back(&o);
  };
  for (const Joint& j : kJoints) make(j);
  SceneObject& mouth = world().createObject("Mouth", &made[kHead]->transform());
  mouth.transform().setLocalPosition(kMouthInHead * scale);
  mouth.setLayer(object().layer());
  dress(mouth, kMouth, *this, scale);
  if (prop == "hammer") {
    // IA_Celder finds its hammer by this name when none is assigned, searching the deeper
    // descendants after the direct children.
    SceneObject& hammer = world().createObject("Martillo", &made[kHandR]->transform());
    hammer.transform().setLocalPosition(kHammerInHand * scale);
    hammer.setLayer(object().layer());
    dress(hammer, kHammer, *this, scale);
  }
  hips_ = made[kHips];
  return hips_;
}

// Follows the path anew on each call instead of keeping pointers, so a joint that is no longer
// there gives null. Before build() the answer is null as well.
SceneObject* HumanFigure::joint(std::string_view name) const {
  if (!hips_) return nullptr;
  const std::string path = jointPath(name);
  if (path.empty()) return nullptr;
  Transform* t = transform().find(path);
  return t ? &t->object() : nullptr;
}

std::string HumanFigure::jointPath(std::string_view name) {
  for (const Joint& j : kJoints) {
    if (name != j.name) continue;
    std::string path = j.name;
    // Climbs to the hips, putting each parent in front: ElbowR becomes ShoulderR/ElbowR, then
    // Spine/ShoulderR/ElbowR, then Hips/Spine/ShoulderR/ElbowR.
    for (int p = j.parent; p >= 0; p = kJoints[p].parent) path = std::string(kJoints[p].name) + "/" + path;
    return path;
  }
  return {};
}

int HumanFigure::addClips(Animation& animation) {
  int found = 0;
  for (const char* n : kClipNames) {
    // A clip that is not found is skipped without stopping the rest, so a result below 6 tells the
    // caller that some are absent.
    if (auto clip = clips::find(std::string("figure_") + n)) {
      animation.addClip(std::move(clip));
      ++found;
    }
  }
  return found;
}
