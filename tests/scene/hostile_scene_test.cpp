/*
 * Feeds the scene loader input that is too deep, holds control characters, has values of the wrong
 * type or uses paths as scene names. Each must end in a refusal or a logged error that names the
 * problem, with the rest of the load unharmed where it can go on.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scenes.h"

using namespace eng;

namespace {
// Each step opens an object and a list, so depth 20 nests 2 + 2 * 20 = 42 deep, under the limit of
// 100.
std::string nested(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}
}  // namespace

TEST(HostileScenes, DeepNestingIsRefusedBeforeAnythingWalksIt) {
  std::string error;
  EXPECT_FALSE(parseSceneText(nested(16000), "deep.json", error));
  EXPECT_NE(error.find("deep.json: nested more than 100 deep"), std::string::npos) << error;
  error.clear();
  EXPECT_TRUE(parseSceneText(nested(20), "fine.json", error)) << error;
}

TEST(HostileScenes, ControlCharactersInKeysArePrintedEscaped) {
  std::string error;
  // The doubled backslash leaves the escape to the JSON parser, which puts a real escape byte into
  // the key.
  auto doc = parseSceneText("{\"objects\": [{\"name\": \"A\", \"\\u001b[2Jwipe\": 1}]}", "esc.json", error);
  ASSERT_TRUE(doc) << error;
  World world;
  const auto report = buildScene(world, doc, false);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("\"\\x1b[2Jwipe\": unknown key"), std::string::npos) << report.errors[0];
  // A raw escape byte in a message would be obeyed by a terminal that prints it.
  EXPECT_EQ(report.errors[0].find('\x1b'), std::string::npos);
}

// What the scene's loader refuses must not stop the preparers that read the same file first
// (the navigation build reads positions and component types on its own).
TEST(HostileScenes, PreparersReadingBadValuesDoNotStopTheLoad) {
  LogCapture log;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "A", "position": "far", "components": [
      {"type": 5}, {"type": "LevelGeometry", "map": 7}, {"type": "LevelGeometry", "map": "test_level", "center": ["x", 0, 0]}],
      "children": [{"name": "B", "position": [1e30, 0, 0]}]}]})",
                            "bad.json", error);
  ASSERT_TRUE(doc) << error;
  World world;
  // Goes through Scenes, not buildScene, so that whatever runs ahead of the build meets the bad
  // values too.
  world.service<Scenes>().activateNow(doc);
  EXPECT_TRUE(world.findIncludingInactive("A"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "bad.json: object \"A\", \"position\""));
}

TEST(HostileScenes, SceneNamesAreNamesNotPaths) {
  for (const char* bad : {"", "../../../../tmp/x", "Level_1/../Intro", "a\nb", "/etc/passwd"})
    EXPECT_FALSE(Scenes::nameProblem(bad).empty()) << bad;
  for (const char* good : {"Level_1", "Level_1_Pesadilla", "End", "Intro"}) EXPECT_EQ(Scenes::nameProblem(good), "") << good;
  LogCapture log;
  World world;
  world.service<Scenes>().load("../../../../tmp/x");
  EXPECT_TRUE(log.contains(LogLevel::Error, "not a path"));
  // The name is refused within load() itself: the error is logged and no switch is waiting,
  // without a step of the world.
  EXPECT_FALSE(world.sceneSwitchPending());
}
