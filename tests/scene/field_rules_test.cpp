/*
 * Loads small scenes holding one faulty value each, or a few, and checks both the error text and
 * what the component or object is left with. load() wraps one object's JSON in a scene and returns
 * the build report, while fieldOf() and defaultOf() read numeric fields by name through the
 * registry, so the tests need no component headers. Most cases pair a refusal with its
 * consequence: the field keeps its default, or the object stays in layer 0.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {
SceneBuildReport load(World& world, const std::string& object) {
  std::string error;
  auto doc = parseSceneText(R"({"objects": [)" + object + "]}", "level.json", error);
  EXPECT_TRUE(doc) << error;
  // Text that does not parse has already failed the test above; the empty report just lets the
  // caller go on.
  return doc ? buildScene(world, doc, false) : SceneBuildReport{};
}

double fieldOf(const Component& c, const std::string& name) {
  // Neither the type nor the field is checked for null, so the name must be one the component has
  // registered.
  return Registry::instance().typeOf(c)->field(name)->number(c);
}
double defaultOf(const std::string& type, const std::string& name) {
  // Asking a fresh component for its default, rather than writing the number here, keeps the test
  // true when a default is changed.
  auto fresh = Registry::instance().make(type);
  return fieldOf(*fresh, name);
}
}  // namespace

// Values that pass as numbers and break play: each is reported naming its field, and the
// component keeps its defaults.
TEST(FieldRules, ValuesThatBreakPlayAreReportedAndNeverReachTheComponent) {
  struct Case {
    const char* type;
    const char* fields;
    const char* message;
    std::vector<const char*> keptDefault;
  };
  // The first two cases spoil two fields at once. For CameraWalkEffect only the message about
  // speedThreshold is looked for, yet both fields must keep their defaults. In the angle pair each
  // number is fine alone and the fault lies in their order, 80 above -80, so neither is taken.
  const Case cases[] = {
      {"CameraWalkEffect", R"("speedThreshold": -1, "maxWalkSpeed": 0)",
       R"(field "speedThreshold" (float): must be at least 0, found -1)", {"speedThreshold", "maxWalkSpeed"}},
      {"TouchCameraRotation", R"("minVerticalAngle": 80, "maxVerticalAngle": -80)",
       R"(field "minVerticalAngle" (80) must not be above field "maxVerticalAngle" (-80); both keep their defaults)",
       {"minVerticalAngle", "maxVerticalAngle"}},
      {"CharacterController", R"("radius": -0.5)", R"(field "radius" (float): must be more than 0, found -0.5)", {"radius"}},
      {"JoystickPlayerController", R"("gravity": -9.8)", R"(field "gravity" (float): must be at least 0, found -9.8)", {"gravity"}},
      {"AudioSource", R"("volume": -2)", R"(field "volume" (float): must be at least 0, found -2)", {"volume"}},
      {"ManagerGame", R"("numFlashes": 0)", R"(field "numFlashes" (int): must be at least 1, found 0)", {"numFlashes"}},
  };
  for (const Case& c : cases) {
    World world;
    const auto report = load(world, std::string(R"({"name": "A", "components": [{"type": ")") + c.type + "\", " + c.fields + "}]}");
    ASSERT_FALSE(report.ok()) << c.type;
    // A case may give more than one error, so they are joined and searched together, whatever
    // their order.
    std::string all;
    for (const std::string& e : report.errors) all += e + "\n";
    EXPECT_NE(all.find(std::string("level.json: object \"A\", component \"") + c.type + "\""), std::string::npos) << all;
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
    // The component is still there after the errors: a refused value costs the field, not the
    // component.
    const Component* component = world.findIncludingInactive("A")->components().front().get();
    for (const char* f : c.keptDefault) EXPECT_EQ(fieldOf(*component, f), defaultOf(c.type, f)) << c.type << "." << f;
  }
}

// A value the component gives a meaning of its own is no fault.
TEST(FieldRules, ValuesTheComponentMendsStillPass) {
  World world;
  // Both 0 and -3 must load without an error, so a lower bound put on this field would fail here.
  const auto report = load(world, R"({"name": "A", "components": [{"type": "ManagerDrmorvane",
      "configuracionEnemigos": [{"tiempoActivo": 0}, {"tiempoActivo": -3}]}]})");
  EXPECT_TRUE(report.ok()) << report.errors.front();
}

TEST(FieldRules, AnUnknownLayerIsAnErrorNotANewLayer) {
  World world;
  auto report = load(world, R"({"name": "A", "layer": "Ghosts"})");
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find(R"(object "A", "layer": no layer named "Ghosts")"), std::string::npos) << report.errors[0];
  // The object itself is still made and stays in layer 0.
  EXPECT_EQ(world.findIncludingInactive("A")->layer(), 0);
  // Every field that lists layers by name.
  const std::pair<const char*, const char*> fields[] = {
      {"Camera", "cullingLayers"},
      {"SpiderEnemyAI", "obstacleLayer"},
      {"DynamicFlashlightIntensity", "layersToDetect"},
      {"IA_Celder", "layersObjetivo"},
      {"CrosshairWithHandIcon", "interactableLayers"},
      {"RaycastPlayer", "layerMask"},
  };
  // Each list holds a known layer beside the unknown one, and the message must name the unknown
  // one.
  for (const auto& [type, field] : fields) {
    World other;
    report = load(other, std::string(R"({"name": "C", "components": [{"type": ")") + type + R"(", ")" + field +
                             R"(": ["Default", "Ghosts"]}]})");
    ASSERT_FALSE(report.errors.empty()) << type;
    EXPECT_NE(report.errors[0].find(std::string("field \"") + field + R"(" (list of string): no layer named "Ghosts")"),
              std::string::npos)
        << report.errors[0];
  }
  // The counterpart: a known layer name passes through the same key.
  World fine;
  EXPECT_TRUE(load(fine, R"({"name": "D", "layer": "Doors"})").ok());
}

// The check reads the maps a scene names, as the game will.
TEST(FieldRules, AMissingOrBrokenMapIsReportedByTheCheck) {
  World world;
  // The first name is well formed but has no file behind it. The second is refused for its
  // characters, so its message speaks of the name and not of a missing map.
  auto report = load(world, R"({"name": "L", "components": [{"type": "LevelGeometry", "map": "no_such_map"},
      {"type": "LevelMarkers", "map": "../escape"}]})");
  ASSERT_EQ(report.errors.size(), 2u);
  EXPECT_NE(report.errors[0].find(R"(field "map" (string): content/maps/no_such_map.map: no such map)"), std::string::npos)
      << report.errors[0];
  EXPECT_NE(report.errors[1].find("a map name is letters, digits"), std::string::npos) << report.errors[1];
  World fine;
  EXPECT_TRUE(load(fine, R"({"name": "L", "components": [{"type": "LevelGeometry", "map": "test_level"}]})").ok());
}
