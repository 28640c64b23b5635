/*
 * Builds the spider from sphere and cylinder meshes under one "Body" joint. onCreate makes three
 * materials from the colour fields, places the body parts, then hangs each leg as a chain: hip,
 * thigh segment, knee, shin segment, so that turning a hip carries everything below it. Joints
 * keep their unit scale and the meshes sit on scaled children of their own, because a scale on a
 * joint would stretch all that hangs from it.
 */
#include "enemies/SpiderFigure.h"

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(SpiderFigure) {
  t.field("shell", &SpiderFigure::shell);
  t.field("markings", &SpiderFigure::markings);
  t.field("eyes", &SpiderFigure::eyes);
  t.field("eyeGlow", &SpiderFigure::eyeGlow);
}

namespace {
constexpr float kThigh = 0.45f, kShin = 0.62f;
// The knee's bend adds to the hip's lift, so the shin points 35 - 100 = -65 degrees, steeply down.
// With the hip at -0.05 the foot ends near -0.05 + 0.45 sin 35 - 0.62 sin 65 = -0.35, which is
// what footDepth promises; change a length or an angle here and footDepth must follow.
constexpr float kLift = 35, kBend = 100;  // the rest pose's hip lift and knee bend, degrees

SceneObject& joint(World& world, Transform& parent, const char* name, const Vec3& at, const Vec3& euler) {
  SceneObject& o = world.createObject(name, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles(euler);
  return o;
}

void part(World& world, Transform& parent, const char* name, const char* shape, const Vec3& at, const Vec3& euler,
          const Vec3& scale, const std::shared_ptr<Material>& material) {
  SceneObject& o = joint(world, parent, name, at, euler);
  o.transform().setLocalScale(scale);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = RenderAssets::global().mesh(shape);
  r.materials = {material};
}

// A limb segment of `length` along the joint's +x.
void segment(World& world, Transform& joint, float length, float thickness, const std::shared_ptr<Material>& m) {
  // The -90 roll lays the cylinder's y axis along x, and the offset of half a length puts one end
  // on the joint. Scaling y by length / 2 counts on a mesh two units tall.
  part(world, joint, "Segment", "Cylinder", {length / 2, 0, 0}, {0, 0, -90}, {thickness, length / 2, thickness}, m);
}
}  // namespace

float SpiderFigure::hipYaw(int leg) {
  // `leg` must lie in 0 to 7. The left side mirrors the right across x: leg 0 at -50 pairs with
  // leg 4 at 230, which has the same z direction and the opposite x.
  static constexpr float kRight[4] = {-50, -18, 14, 46};
  return leg < 4 ? kRight[leg] : 180 - kRight[leg - 4];
}

void SpiderFigure::onCreate() {
  World& w = world();
  auto chitin = RenderAssets::plain(shell, "SpiderShell");
  chitin->smoothness = 0.6f;
  auto pattern = RenderAssets::plain(markings, "SpiderMarkings");
  auto glow = RenderAssets::plain(eyes, "SpiderEyes");
  glow->emissionColor = Color(eyes.r * eyeGlow, eyes.g * eyeGlow, eyes.b * eyeGlow, 1);
  glow->enableKeyword(Material::kEmissionKeyword);

  Transform& body = joint(w, transform(), "Body", {0, 0, 0}, {0, 0, 0}).transform();
  part(w, body, "Abdomen", "Sphere", {0, 0.08f, -0.42f}, {-12, 0, 0}, {0.62f, 0.46f, 0.78f}, chitin);
  part(w, body, "Marking", "Sphere", {0, 0.25f, -0.45f}, {-12, 0, 0}, {0.2f, 0.12f, 0.42f}, pattern);
  part(w, body, "Thorax", "Sphere", {0, 0, 0.05f}, {0, 0, 0}, {0.42f, 0.28f, 0.46f}, chitin);
  part(w, body, "Head", "Sphere", {0, 0.02f, 0.3f}, {0, 0, 0}, {0.26f, 0.2f, 0.22f}, chitin);
  for (int side : {-1, 1}) {
    part(w, body, "Eye", "Sphere", {side * 0.05f, 0.1f, 0.39f}, {0, 0, 0}, Vec3(0.06f), glow);
    part(w, body, "Eye", "Sphere", {side * 0.1f, 0.07f, 0.37f}, {0, 0, 0}, Vec3(0.04f), glow);
    part(w, body, "Fang", "Cylinder", {side * 0.05f, -0.08f, 0.4f}, {25, 0, 0}, {0.035f, 0.08f, 0.035f}, chitin);
  }
  for (int leg = 0; leg < legCount; ++leg) {
    // Legs 0-3 and 4-7 share the same four places: 0.2, 0.1, 0 and -0.1.
    const float z = 0.2f - 0.1f * (leg % 4);
    const float x = leg < 4 ? 0.14f : -0.14f;
    const std::string name = "Leg" + std::to_string(leg);
    Transform& hip = joint(w, body, name.c_str(), {x, -0.05f, z}, {0, hipYaw(leg), kLift}).transform();
    segment(w, hip, kThigh, 0.05f, chitin);
    Transform& knee = joint(w, hip, "Knee", {kThigh, 0, 0}, {0, 0, -kBend}).transform();
    segment(w, knee, kShin, 0.035f, chitin);
  }
}
