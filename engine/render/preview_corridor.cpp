/*
 * Builds a fixed corridor in code and describes it as a frame for a renderer. The constructor
 * collects meshes as pieces, sets up the lights, one camera, a post-processing profile and the
 * fog, and starts the sparks. After that, advance moves only the sparks, and fill copies or points
 * to the stored state, rebuilding just the interface quads. The frame receives plain pointers to
 * meshes, materials, sparks, profile, pipeline and interface, so the corridor must outlive the
 * frame's use and stay at the same address meanwhile.
 */
#include "engine/render/preview_corridor.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/assets/procedural_textures.h"

namespace eng {
namespace {

// kWidth is the clear space between the walls, and kWall is added outside it. The corridor runs
// along z from 0 to kLength, with the floor's surface at y = 0.
constexpr float kWidth = 3.2f, kHeight = 3.0f, kLength = 26.f, kWall = 0.2f;

// The rightmost matrix acts first: scale, then turn, then move. Scaling before turning keeps the
// stretch along the mesh's own axes. Angles are in degrees.
Mat4 pose(const Vec3& at, const Vec3& euler = Vec3(0), const Vec3& scale = Vec3(1)) {
  return glm::translate(Mat4(1), at) * glm::mat4_cast(eulerToQuat(euler)) * glm::scale(Mat4(1), scale);
}

void addQuad(UiDrawList& ui, float x, float y, float w, float h, const Color& c) {
  UiQuad q;
  q.corners[0] = {x, y};
  q.corners[1] = {x + w, y};
  q.corners[2] = {x + w, y + h};
  q.corners[3] = {x, y + h};
  q.color = c;
  ui.quads.push_back(q);
}

}  // namespace

PreviewCorridor::PreviewCorridor(RenderAssets& a, int extraLamps) {
  const auto plaster = a.material("plaster_wall"), dado = a.material("painted_wall_lower"), tiles = a.material("floor_tiles"),
             ceiling = a.material("ceiling_concrete"), wood = a.material("door_wood"), metal = a.material("rusted_metal"),
             sheet = a.material("bed_sheet"), stain = a.material("blood_stain");
  const float hw = kWidth / 2;
  // Shell: floor, ceiling, the two long walls and the far wall.
  addBox({kWidth + 2 * kWall, 0.2f, kLength}, {0, -0.1f, kLength / 2}, tiles, 0.5f);
  // Centred at 3.1 and 0.2 thick, the slab has its underside at exactly 3.0. Two extra wall
  // thicknesses make it 3.6 wide, enough to cover the tops of both walls.
  addBox({kWidth + 2 * kWall, 0.2f, kLength}, {0, kHeight + 0.1f, kLength / 2}, ceiling, 0.4f);
  for (float side : {-1.f, 1.f}) {
    addBox({kWall, kHeight, kLength}, {side * (hw + kWall / 2), kHeight / 2, kLength / 2}, plaster, 0.5f);
    // The dado: glossy paint on the lower wall and a dark rail along its top.
    addBox({0.02f, 1.1f, kLength}, {side * (hw - 0.01f), 0.55f, kLength / 2}, dado, 0.5f);
    // The rail reaches about 0.035 into the corridor against the dado's 0.02, so it stands proud.
    // Its underside at 1.095 overlaps the dado's top at 1.1, which leaves no gap.
    addBox({0.035f, 0.05f, kLength}, {side * (hw - 0.017f), 1.12f, kLength / 2}, metal, 1.f);
  }
  addBox({kWidth, kHeight, kWall}, {0, kHeight / 2, kLength + kWall / 2}, plaster, 0.5f);

  // Ward doors, some ajar, with metal frames proud of the wall.
  const auto door = a.mesh("door");
  struct DoorAt {
    float side, z, open;
  };
  // The hinge changes edge with the side of the corridor, so a positive opening angle serves both
  // walls: the door at 8.5 gets a yaw of 115, the one at 21 gets -20.
  for (const DoorAt d : {DoorAt{-1, 4.5f, 0}, DoorAt{1, 8.5f, 25}, DoorAt{-1, 12.5f, 0}, DoorAt{1, 17.f, 0}, DoorAt{-1, 21.f, 70}}) {
    const float x = d.side * (hw - 0.03f);
    // Facing into the corridor, hinged at one edge; an open door swings out into it.
    const float yaw = (d.side < 0 ? -90.f : 90.f) + d.open;
    add(door, {wood, metal}, pose({x, 0, d.z + d.side * 0.48f}, {0, yaw, 0}));
    addBox({0.06f, 2.2f, 0.08f}, {x, 1.1f, d.z - 0.52f}, metal, 1.f);
    addBox({0.06f, 2.2f, 0.08f}, {x, 1.1f, d.z + 0.52f}, metal, 1.f);
    // The posts' outer edges lie 0.52 + 0.04 = 0.56 from the door's middle, hence a lintel 1.12
    // long. Between the posts 0.96 stays free, twice the hinge's offset of 0.48.
    addBox({0.06f, 0.1f, 1.12f}, {x, 2.2f, d.z}, metal, 1.f);
    // The dark room behind an open door.
    if (d.open > 0) addBox({0.01f, 2.1f, 0.96f}, {d.side * (hw + 0.01f), 1.05f, d.z}, RenderAssets::plain(Color(0.01f, 0.01f, 0.01f)), 1.f);
  }

  add(a.mesh("hospital_bed"), {metal, sheet}, pose({0.6f, 0, 8.6f}, {0, 62, 0}));
  add(a.mesh("wooden_chair"), {wood}, pose({-1.0f, 0.22f, 7.2f}, {0, 40, 78}));
  add(a.mesh("hospital_bed"), {metal, sheet}, pose({-0.8f, 0, 19.5f}, {0, -5, 0}));
  // A dried pool by the first bed, and the trail leading off.
  for (const Vec4& s : {Vec4(0.1f, 7.4f, 1.6f, 20), Vec4(0.45f, 6.9f, 0.8f, 70), Vec4(-0.35f, 6.3f, 0.6f, 10), Vec4(-0.6f, 5.4f, 0.45f, 130),
                        Vec4(-0.8f, 4.5f, 0.4f, 200), Vec4(-1.05f, 3.7f, 0.5f, 40)})
    add(a.mesh("Quad"), {stain}, pose({s.x, 0.003f, s.y}, {90, s.w, 0}, {s.z, s.z * 0.7f, 1}), false);

  addLamp({0, kHeight, 6.f}, false, 1.8f, 6.5f);
  addLamp({0, kHeight, 13.f}, true, 1.6f, 7.f);
  // Lamps alternate sides and every third is cold: the first hangs at x = -0.6, z = 5.7, the
  // second at x = 0.6, z = 8.4. The eighth, at 24.6, is the last one short of the far wall at 26.
  for (int i = 0; i < extraLamps; ++i) addLamp({i % 2 ? 0.6f : -0.6f, kHeight, 3.f + 2.7f * (i + 1)}, i % 3 == 0, 1.f, 4.5f);

  camera_.position = {-0.35f, 1.62f, 1.1f};
  camera_.rotation = eulerToQuat({6, 4, 0});
  camera_.fieldOfView = 62;
  camera_.nearClip = 0.05f;
  camera_.farClip = 60;
  camera_.background = Color(0.01f, 0.012f, 0.014f);
  camera_.postProcessing = true;

  // The flashlight, held low at the right and aimed at the floor ahead.
  cookie_ = makeFlashlightCookie();
  LightDesc torch;
  torch.type = LightType::Spot;
  // Derived from the camera's position, which must be set first; the direction below is in world
  // axes and ignores the camera's rotation. From a height of 1.3, falling 0.26 per unit of z, the
  // beam's axis meets the floor about 5 units ahead.
  torch.position = camera_.position + Vec3(0.28f, -0.32f, 0.25f);
  torch.direction = glm::normalize(Vec3(0.03f, -0.26f, 1));
  torch.color = Color(1, 0.95f, 0.85f);
  torch.intensity = 10.f;
  torch.range = 20;
  torch.spotAngle = 44;
  torch.innerSpotAngle = 14;
  torch.shadows = true;
  // The light holds a plain pointer, so cookie_ keeps the texture alive for as long as lights_
  // refers to it.
  torch.cookie = cookie_.get();
  lights_.push_back(torch);

  auto& grain = profile_.add<FilmGrain>();
  grain.type.override(FilmGrain::Type::Medium2);
  grain.intensity.override(0.3f);
  grain.response.override(0.7f);
  auto& colour = profile_.add<ColorAdjustments>();
  colour.saturation.override(-28);
  colour.contrast.override(14);
  colour.postExposure.override(0.6f);
  colour.colorFilter.override(Color(0.9f, 1.0f, 0.97f));
  auto& vignette = profile_.add<Vignette>();
  vignette.intensity.override(0.45f);
  vignette.smoothness.override(0.5f);
  auto& bloom = profile_.add<Bloom>();
  bloom.intensity.override(0.7f);
  bloom.threshold.override(1.0f);
  bloom.scatter.override(0.7f);
  profile_.add<ChromaticAberration>().intensity.override(0.15f);
  pipeline_.features.push_back({"Fog", true, makeFogMaterial(Color(0.035f, 0.045f, 0.05f), 0.06f, 1.5f)});

  // The cold lamp is shorting out and spitting sparks.
  sparkMaterial_ = a.material("spark");
  ParticleSettings& s = sparks_.settings;
  s.duration = 1;
  s.startLifetime = {0.4f, 1.1f};
  s.startSpeed = {0.6f, 1.8f};
  s.startSize = {0.03f, 0.06f};
  s.startColorMin = Color(1, 0.55f, 0.1f);
  s.startColorMax = Color(1, 0.9f, 0.5f);
  s.gravityModifier = 0.6f;
  s.worldSpace = true;
  s.rateOverTime = 25;
  s.bursts = {{0, 12, 20, 1, 0.1f}, {0.55f, 6, 12, 1, 0.1f}};
  s.shape = ParticleSettings::Shape::Sphere;
  s.radius = 0.06f;
  s.radiusThickness = 0.3f;
  s.colorOverLifetime = true;
  s.colorGradient = Gradient({{Color(1, 1, 1), 0}, {Color(1, 0.6f, 0.2f), 0.3f}, {Color(0.6f, 0.15f, 0), 1}}, {{1, 0}, {1, 0.6f}, {0, 1}});
  sparksAt_ = pose({0, kHeight - 0.6f, 13.f});
  sparks_.play();
  // Runs two thirds of a second in steps of a sixtieth, so that the first picture already has
  // sparks in the air. The settings, the position and play must all come before it.
  for (int i = 0; i < 40; ++i) advance(1.f / 60);
}

// Materials go by submesh index, and the list must hold at least one, since fill falls back to the
// last.
void PreviewCorridor::add(const std::shared_ptr<Mesh>& mesh, const std::vector<std::shared_ptr<Material>>& materials,
                          const Mat4& world, bool castShadows) {
  pieces_.push_back({mesh, materials, world, castShadows});
}

void PreviewCorridor::addBox(const Vec3& size, const Vec3& centre, const std::shared_ptr<Material>& m, float uvPerUnit) {
  add(std::make_shared<Mesh>(Mesh::box(size, uvPerUnit)), {m}, pose(centre));
}

// The fixture casts no shadow, so it cannot block the flashlight or its own light, which hangs
// 0.65 below the mounting point.
void PreviewCorridor::addLamp(const Vec3& at, bool cold, float intensity, float range) {
  RenderAssets& a = RenderAssets::global();
  add(a.mesh("ceiling_lamp"), {a.material("lamp_shade"), a.material(cold ? "lamp_bulb_cold" : "lamp_bulb_warm")}, pose(at), false);
  LightDesc l;
  l.position = at - Vec3(0, 0.65f, 0);
  l.color = cold ? Color(0.72f, 0.95f, 0.88f) : Color(1, 0.76f, 0.48f);
  l.intensity = intensity;
  l.range = range;
  lights_.push_back(l);
}

void PreviewCorridor::advance(float dt) { sparks_.simulate(dt, sparksAt_); }

// May be called repeatedly: the frame and the interface are cleared before anything is appended.
// `seconds` only stamps the frame; the sparks stand still unless advance is called.
void PreviewCorridor::fill(RenderFrame& f, int width, int height, float seconds) {
  f.clear();
  f.width = width;
  f.height = height;
  f.time = seconds;
  f.ambient = Color(0.025f, 0.03f, 0.038f);
  f.cameras.push_back(camera_);
  f.lights = lights_;
  // One item per submesh. A piece with two materials gives submeshes 0, 1 and 2 the materials 0, 1
  // and 1.
  for (const Piece& p : pieces_)
    for (size_t i = 0; i < p.mesh->submeshes.size(); ++i)
      f.items.push_back({p.mesh.get(), static_cast<int>(i), p.materials[std::min(i, p.materials.size() - 1)].get(), p.world, 0,
                         p.castShadows});
  // The sparks were simulated in world space, with sparksAt_ already applied, so the matrix here
  // is the identity; passing sparksAt_ again would shift them twice.
  f.particles.push_back({&sparks_, sparkMaterial_.get(), Mat4(1), 0});
  f.volumes.push_back({&profile_});
  f.pipeline = &pipeline_;

  // The interface, laid out for 1280 x 720 and stretched to the screen: a crosshair and the
  // flashlight's battery gauge.
  ui_.clear();
  ui_.screenWidth = 1280;
  ui_.screenHeight = 720;
  // Both bars are centred on (640, 360), the middle of the layout: this one spans 633 to 647
  // across and 359 to 361 down.
  addQuad(ui_, 633, 359, 14, 2, Color(1, 1, 1, 0.6f));
  addQuad(ui_, 639, 353, 2, 14, Color(1, 1, 1, 0.6f));
  // The dark plate allows for a full gauge of 120 plus a margin of 6 all round; the fill is 90
  // wide, so the battery reads three quarters.
  addQuad(ui_, kGaugeX - 6, kGaugeY - 6, 120 + 12, kGaugeHeight + 12, Color(0, 0, 0, 0.55f));
  addQuad(ui_, kGaugeX + 120, kGaugeY + 3, 5, kGaugeHeight - 6, Color(0.6f, 0.6f, 0.6f, 0.8f));
  addQuad(ui_, kGaugeX, kGaugeY, kGaugeWidth, kGaugeHeight, gaugeColor());
  f.ui = &ui_;
}

}  // namespace eng
