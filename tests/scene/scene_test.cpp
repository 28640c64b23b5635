/*
 * Covers scene loading from text to running world: fields and references, error messages,
 * background loading and refusal of damaged content. Door and Keeper are small components
 * registered here so that scene texts can name them. The first tests parse and build directly. The
 * later ones write files into a temporary content folder, start loadAsync and step the world until
 * the operation ends, then check whether the old scene was replaced. Those folders must be in
 * place before the load starts.
 */
#include <gtest/gtest.h>

#include "content_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scenes.h"

using namespace eng;

namespace {
struct Door : Component {
  int hits = 0;
  void Hit() { ++hits; }
  // Takes its number from the binding's "argument", whereas Hit takes none, so both kinds of
  // operation are covered.
  void HitBy(int n) { hits += n; }
};
ENG_COMPONENT(Door) {
  t.op("Hit", &Door::Hit);
  t.op("HitBy", &Door::HitBy);
}
ENG_REGISTER_HERE(Door);

// Has one field for each kind of value the loader is tested on, from plain numbers to references,
// operation bindings and a template.
struct Keeper : Component {
  int count = 3;
  float speed = 1.5f;
  std::string label = "x";
  Vec3 offset{0, 0, 0};
  std::vector<float> steps;
  Ref<SceneObject> target;
  Ref<Door> door;
  std::vector<OperationBinding> onUse;
  SceneTemplate spark;
  int createdWithDoor = -1;
  // Notes whether the reference was already set when the hook ran. The starting -1 tells a hook
  // that never ran from one that found no door.
  void onCreate() override { createdWithDoor = door ? 1 : 0; }
};
ENG_COMPONENT(Keeper) {
  t.field("count", &Keeper::count);
  t.field("speed", &Keeper::speed);
  t.field("label", &Keeper::label);
  t.field("offset", &Keeper::offset);
  t.field("steps", &Keeper::steps);
  t.field("target", &Keeper::target);
  t.field("door", &Keeper::door);
  t.field("onUse", &Keeper::onUse);
  t.field("spark", &Keeper::spark);
}
ENG_REGISTER_HERE(Keeper);

std::shared_ptr<SceneDocument> parse(const std::string& text) {
  std::string error;
  auto doc = parseSceneText(text, "test.json", error);
  EXPECT_TRUE(doc) << error;
  return doc;
}

// Manager comes first and refers to Door1, which appears later, so references cannot be resolved
// while objects are read in order. The fields find the door by path, the binding by bare name.
const char* kScene = R"({
  "objects": [
    {"name": "Manager", "components": [{"type": "Keeper", "count": 7, "speed": 2, "label": "hi",
      "offset": [1, 2, 3], "steps": [0.5, 1], "target": "Hall/Door1", "door": "Hall/Door1",
      "onUse": [{"object": "Door1", "component": "Door", "operation": "HitBy", "argument": 2}],
      "spark": "Spark"}]},
    {"name": "Hall", "position": [0, 1, 0], "children": [
      {"name": "Door1", "tag": "Door", "layer": "Doors", "components": [{"type": "Door"}]}]}
  ],
  "templates": {"Spark": {"name": "Spark", "components": [{"type": "Door"}]}}
})";
}  // namespace

TEST(SceneLoading, FieldsAndReferencesResolveWhateverTheOrderBeforeAnyoneWakes) {
  World world;
  auto report = buildScene(world, parse(kScene));
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* k = world.find("Manager")->getComponent<Keeper>();
  EXPECT_EQ(k->count, 7);
  EXPECT_FLOAT_EQ(k->speed, 2);
  EXPECT_EQ(k->label, "hi");
  EXPECT_EQ(k->offset, Vec3(1, 2, 3));
  EXPECT_EQ(k->steps, (std::vector<float>{0.5f, 1}));
  EXPECT_EQ(k->target.get(), world.find("Door1"));
  EXPECT_EQ(k->createdWithDoor, 1) << "references are set before the creation hook";
  EXPECT_EQ(world.find("Door1")->tag(), "Door");
  // Door1 gives no position of its own, so its world height of 1 comes from Hall.
  EXPECT_FLOAT_EQ(world.find("Door1")->transform().position().y, 1);

  // The binding calls HitBy with 2, taking hits from 0 to 2; the call by name through the registry
  // then adds 1.
  k->onUse[0].invoke();
  EXPECT_EQ(k->door->hits, 2);
  EXPECT_TRUE(Registry::instance().invoke(*k->door, "Hit"));
  EXPECT_EQ(k->door->hits, 3);

  // One template is used twice and must give two separate objects, each with its own components.
  SceneObject* a = instantiate(world, k->spark, nullptr, Vec3(5, 0, 0));
  SceneObject* b = instantiate(world, k->spark);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().position().x, 5);
  EXPECT_NE(b->getComponent<Door>(), nullptr);
}

TEST(SceneLoading, BadFilesGiveOneClearMessageNamingFileObjectAndField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The number cases fail at different stages. 1e999 does not fit a double, so the JSON parser
  // refuses it. 1e300 fits a double but not a float, whose limit is about 3.4e38, and -1e39 is
  // just past that limit too. 18446744073709551615 is 2^64 - 1, valid JSON but far beyond an int.
  const Case cases[] = {
      {R"({"objects": [ {"name": "A",, } ]})", "malformed JSON at line 1"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "object \"A\", component \"Nope\": unknown component type"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "cuont": 1}]}]})", "field \"cuont\": Keeper has no such field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "count": "many"}]}]})", "field \"count\" (int): expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "target": "Ghost"}]}]})", "field \"target\" (reference): no object named \"Ghost\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "door": "A"}]}]})", "object \"A\" has no Door"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Door"}, {"type": "Keeper", "onUse": [{"object": "A", "component": "Door", "operation": "Open"}]}]}]})",
       "operation \"Open\" does not exist on Door"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "object \"A\", \"colour\": unknown key"},
      // Numbers past what the game can hold.
      {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "malformed JSON: [json.exception.out_of_range.406] number overflow"},
      {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", "object \"A\", \"position\": item 0: expected a number, found 1e+300, which is out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "count": 18446744073709551615}]}]})",
       "field \"count\" (int): expected an integer, found 18446744073709551615, which is out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "count": 1e300}]}]})", "which is out of range"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Keeper", "speed": -1e39}]}]})", "field \"speed\" (float): expected a number, found -1e+39, which is out of range"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto doc = parseSceneText(c.text, "bad.json", error);
    // Some faults stop the parse and others show up in the build. The first build error goes into
    // the same string, so both kinds meet the same checks.
    if (doc) {
      World world;
      auto report = buildScene(world, doc);
      ASSERT_FALSE(report.ok()) << c.text;
      error = report.errors.front();
    }
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
  }
}

TEST(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  const ContentFolder content("asylum_scene_test");
  content.write("scenes/Next.json", R"({"objects": [{"name": "Arrived"}]})");

  World world;
  world.createObject("Old");
  auto op = world.service<Scenes>().loadAsync("Next");
  // Set before the first step, so the scene cannot be switched before the hold is in place.
  op->allowSceneActivation = false;
  // The world has to be stepped for the load to move on, and the sleep gives background work time.
  // The limit of 10000 rounds turns a stuck load into a failed check instead of a hang.
  for (int i = 0; i < 10000 && op->progress() < 0.9f; ++i) {
    world.step(0.016f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A further second of game time must not push the held load past 0.9.
  world.advance(1);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(world.find("Old"), nullptr);

  op->allowSceneActivation = true;
  world.step(0.016f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_EQ(world.sceneName(), "Next");
  EXPECT_EQ(world.find("Old"), nullptr);
  EXPECT_NE(world.find("Arrived"), nullptr);

  LogCapture capture;
  // load() only asks for the switch, so the failure is looked for after the next step.
  world.service<Scenes>().load("Missing");
  world.step(0.016f);
  EXPECT_EQ(world.sceneName(), "Next") << "a missing scene leaves the current one in place";
  EXPECT_TRUE(capture.contains(LogLevel::Error, "Missing"));
}

TEST(SceneLoading, AFailedBackgroundLoadIsDoneAndLeavesTheSceneInPlace) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const auto dir = std::filesystem::temp_directory_path() / ("asylum_scene_fail_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "scenes");
  // The text breaks off inside an object, so this file is found but cannot be parsed, while
  // "Missing" has no file at all. The unnamed stream closes at the end of the statement, so the
  // text is written out before a load reads it.
  std::ofstream(dir / "scenes" / "Broken.json") << R"({"objects": [{"name": )";
  setenv("ASYLUM_CONTENT", dir.c_str(), 1);
  for (const char* name : {"Missing", "Broken"}) {
    SCOPED_TRACE(name);
    for (const bool held : {true, false}) {
      World world;
      world.createObject("Old");
      // Made before the load starts, so an error logged at once is caught too.
      LogCapture log;
      auto op = world.service<Scenes>().loadAsync(name);
      op->allowSceneActivation = !held;
      // Whoever waits on the load (the loading screen) must see it end, activation held or not.
      for (int i = 0; i < 10000 && !op->isDone(); ++i) {
        world.step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_TRUE(op->isDone());
      EXPECT_TRUE(op->failed());
      world.advance(0.5);
      EXPECT_NE(world.find("Old"), nullptr);
      // One failure gives one message, even after another half second of stepping.
      EXPECT_EQ(log.count(name), 1);
    }
  }
  unsetenv("ASYLUM_CONTENT");
  std::filesystem::remove_all(dir);
}

// A damaged install: content the level's own objects need is gone or unreadable. The load is
// refused before anything is switched, naming what is missing, as a scene that cannot be read.
TEST(SceneLoading, ALevelWhoseNeededContentIsMissingIsRefusedNamingIt) {
  const auto dir = std::filesystem::temp_directory_path() / ("asylum_scene_content_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "anims");
  // The path exists but is a directory, so a check for mere existence would let it through.
  std::filesystem::create_directories(dir / "anims" / "cell_door_open.json");  // a folder in its place
  struct Case {
    const char* scene;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "Cell Door", "components": [{"type": "Animation", "clips": ["cell_door_open"]}]}]})",
       R"(object "Cell Door", component "Animation", field "clips": no asset named "cell_door_open" can be read)"},
      {R"({"objects": [{"name": "Level", "components": [{"type": "LevelGeometry", "map": "gone_map"}]}]})",
       R"(object "Level", component "LevelGeometry", field "map": )"},
      {R"({"objects": [{"name": "Exit", "components": [{"type": "BloqueoFinal"}]}]})",
       R"(object "Exit", component "BloqueoFinal": )"},
      {R"({"objects": [], "templates": {"Door": {"name": "Door", "components": [{"type": "Animation", "clip": "cell_door_open"}]}}})",
       R"(object "Door", component "Animation", field "clip": no asset named "cell_door_open")"},
  };
  setenv("ASYLUM_CONTENT", dir.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Opening the file again empties it, so each round reads its own scene under the same name.
    std::ofstream(dir / "scenes" / "Damaged.json") << c.scene;
    World world;
    world.createObject("Old");
    LogCapture log;
    auto op = world.service<Scenes>().loadAsync("Damaged");
    for (int i = 0; i < 10000 && !op->isDone(); ++i) {
      world.step(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->failed());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the prefix.
    EXPECT_EQ(op->error().rfind("content missing: ", 0), 0u) << op->error();
    EXPECT_NE(op->error().find(c.expected), std::string::npos) << op->error();
    // Activation was not held here, so a load that passed would have replaced "Old".
    EXPECT_NE(world.find("Old"), nullptr) << "nothing was switched";
  }
  // Later tests in this process would otherwise look for content in a folder that is about to be
  // deleted.
  unsetenv("ASYLUM_CONTENT");
  std::filesystem::remove_all(dir);
}
