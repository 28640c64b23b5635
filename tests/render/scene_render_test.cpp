/*
 * Runs whole worlds, from scene text or objects built in code, through a step and looks at what
 * rendering made of them. Some tests draw with the GL renderer and measure the pixels read back;
 * others need no GPU and check the visibility reports and the post-processing profile parsed from
 * a scene. For a picture the order matters: screen size and renderer are set first, then the world
 * steps once, and only then is the screen read.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/assets/procedural_textures.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/components/post_process_volume.h"
#include "engine/render/render_service.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_service.h"
#include "gl_fixture.h"

using namespace eng;

namespace {
// A small tiled room lit by one spot from above, seen from a corner, with a red square of
// interface in the top-left corner of the screen.
const char* kRoom = R"({"objects": [
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane", "materials": ["floor_tiles"]}]},
  {"name": "Lamp", "position": [0, 3, 0], "rotation": [90, 0, 0], "components": [
    {"type": "Light", "lightType": 1, "intensity": 6, "range": 8, "spotAngle": 50}]},
  {"name": "Eye", "tag": "MainCamera", "position": [0, 2.5, -4], "rotation": [30, 0, 0],
   "components": [{"type": "Camera", "postProcessing": false}]},
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
      "anchoredPosition": [0, 0], "sizeDelta": [200, 200]}, {"type": "Image", "color": "#FF0000"}]}]}
]})";

// Builds the room with the screen size already known and the interface service already asked for.
// The checks are EXPECT because a constructor can't use ASSERT, which returns from the function; a
// failed build is therefore reported, but the test goes on.
struct SceneWorld {
  World world;
  explicit SceneWorld(int w, int h) {
    world.service<Input>().setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    world.service<UiService>();
    std::string error;
    auto doc = parseSceneText(kRoom, "room.json", error);
    EXPECT_TRUE(doc) << error;
    auto report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
  }
};
}  // namespace

class SceneRender : public GlTest {};

TEST_F(SceneRender, ALitRoomWithTheInterfaceOnTop) {
  SceneWorld s(320, 180);
  auto& render = s.world.service<RenderService>();
  // This has to come before the step, since the step draws the frame that is read back below.
  render.setRenderer(makeGlRenderer());
  s.world.step(1.0 / 60);
  Picture p;
  ASSERT_TRUE(render.renderer().readScreen(p.rgba, p.width, p.height));
  ASSERT_EQ(p.width, 320);
  // The eye is 2.5 m up, 4 m back and pitched 30 degrees down, so the middle of the screen meets
  // the floor about 4.3 m ahead, at z = 0.3. That is almost straight under the lamp, and this
  // patch lies just below the middle.
  const float lit = p.meanBrightness(150, 110, 170, 130);  // under the lamp
  const float corner = p.meanBrightness(300, 160, 318, 178);
  EXPECT_GT(lit, 20) << "not black";
  EXPECT_GT(lit, corner * 2) << "the lit spot is brighter than the far corner";
  const uint8_t* badge = p.at(5, 5);
  EXPECT_GT(badge[0], 200);
  EXPECT_LT(badge[1], 40) << "the interface is drawn over the scene";
}

TEST(SceneVisibility, RenderersHearWhenACameraStartsAndStopsSeeingThem) {
  SceneWorld s(320, 180);  // the null renderer: no GPU needed
  auto* floor = s.world.find("Floor")->getComponent<MeshRenderer>();
  std::vector<bool> heard;
  // The list is compared whole at the end, so a callback that fired on every frame, or once too
  // often, would fail the test just as a missing one would.
  floor->onVisibilityChanged = [&](bool v) { heard.push_back(v); };
  s.world.step(1.0 / 60);
  EXPECT_TRUE(floor->isVisible());
  // The eye starts out facing the floor along +z; the half turn points it along -z and the
  // negative pitch lifts it above the horizon.
  s.world.find("Eye")->transform().setEulerAngles({-30, 180, 0});  // looking up and away
  s.world.step(1.0 / 60);
  EXPECT_FALSE(floor->isVisible());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// An effect's values are written by name, and an enum as its number: mode 2 comes out as Bokeh. A
// value given in the scene is marked as overridden, one left out is not, and "active" belongs to
// the effect as a whole.
TEST(SceneProfiles, AVolumesProfileIsWrittenInTheSceneAndBadValuesAreNamed) {
  const char* text = R"({"objects": [{"name": "Post", "components": [{"type": "PostProcessVolume", "profile": {
    "filmGrain": {"intensity": 0.3}, "depthOfField": {"mode": 2, "bladeCount": 6}, "vignette": {"active": false}}}]}]})";
  std::string error;
  World world;
  auto report = buildScene(world, parseSceneText(text, "post.json", error));
  ASSERT_TRUE(report.ok()) << report.errors.front();
  const PostProfile& p = *world.find("Post")->getComponent<PostProcessVolume>()->profile;
  EXPECT_FLOAT_EQ(p.get<FilmGrain>()->intensity.value, 0.3f);
  EXPECT_TRUE(p.get<FilmGrain>()->intensity.overrideState);
  EXPECT_FALSE(p.get<FilmGrain>()->response.overrideState) << "what the scene leaves out keeps its default";
  EXPECT_EQ(p.get<DepthOfField>()->mode.value, DepthOfField::Mode::Bokeh);
  EXPECT_EQ(p.get<DepthOfField>()->bladeCount.value, 6);
  EXPECT_FALSE(p.get<Vignette>()->active);

  World other;
  auto bad = buildScene(other, parseSceneText(
      R"({"objects": [{"name": "Post", "components": [{"type": "PostProcessVolume", "profile": {"bloom": {"glow": 1}}}]}]})",
      "post.json", error));
  // ASSERT, because the next line takes the first error and the list must not be empty. The
  // message has to name both the effect and the unknown value, so that whoever wrote the scene can
  // find it.
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.errors.front().find("bloom: unknown value \"glow\""), std::string::npos) << bad.errors.front();
}

// A wall that takes its picture again finer shows grain between the broad patches, at about the
// same brightness overall.
TEST_F(SceneRender, ADetailedSurfaceShowsFinerGrainAtTheSameBrightness) {
  // Each call builds its own world and renderer, so the two pictures differ only in the detail
  // scale. The lambda returns a picture, which rules out ASSERT inside it; the caller checks the
  // size instead.
  auto shoot = [&](float detail) {
    World world;
    world.service<Input>().setScreenSize({320, 180});
    auto& render = world.service<RenderService>();
    render.setRenderer(makeGlRenderer());
    SceneObject& wall = world.createObject("Wall");
    wall.transform().setEulerAngles({-90, 0, 0});  // the plane faces the eye
    auto& r = wall.addComponent<MeshRenderer>();
    r.mesh = std::make_shared<Mesh>(Mesh::plane(4, 0.5f));
    auto m = std::make_shared<Material>("wall", Shading::Unlit);
    m->mainTexture = makeProceduralTexture("plaster");
    // At zero the property is left unset, which gives the plain surface to compare with.
    if (detail > 0) m->setFloat(FloatProperty::DetailScale, detail);
    r.materials = {m};
    SceneObject& eye = world.createObject("Eye");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -1.2f});
    auto& cam = eye.addComponent<Camera>();
    cam.postProcessing = false;
    world.step(1.0 / 60);
    Picture p;
    EXPECT_TRUE(render.renderer().readScreen(p.rgba, p.width, p.height));
    return p;
  };
  // Mean brightness step between horizontal neighbours over a window of 160 by 100 pixels. Broad
  // patches change little from one pixel to the next and score low; fine grain scores high. The
  // window stays clear of the screen's edge, so x + 1 is still inside the picture.
  auto grain = [](const Picture& p) {
    double sum = 0;
    for (int y = 40; y < 140; ++y)
      for (int x = 80; x < 240; ++x) sum += std::abs(p.brightness(x + 1, y) - p.brightness(x, y));
    return sum / (100 * 160);
  };
  const Picture plain = shoot(0), detailed = shoot(8.3f);
  ASSERT_EQ(plain.width, 320);
  EXPECT_GT(grain(detailed), grain(plain) * 1.5) << grain(detailed) << " against " << grain(plain);
  // The same window as for the grain. More contrast alone could come from a lighter or darker
  // wall, so the mean has to stay within a fifth of the plain one.
  const float a = plain.meanBrightness(80, 40, 240, 140), b = detailed.meanBrightness(80, 40, 240, 140);
  EXPECT_NEAR(b, a, a * 0.2f);
}
