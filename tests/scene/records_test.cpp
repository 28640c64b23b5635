/*
 * Checks that a component field may hold a record, or a list of records, whose own fields are read
 * by name under the rules given in describe(). load() puts the given fields into a Patrol on
 * "Guard", beside two objects "A" and "B" for its references, and returns world, report and
 * component together. The tests then look at the values read and at the errors.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {
// A patrol route: a list of small records, each naming a place to stand and how long.
struct Waypoint {
  Ref<SceneObject> place;
  float pause = 1;
  std::string say;
  static void describe(RecordBuilder<Waypoint>& r);
};
void Waypoint::describe(RecordBuilder<Waypoint>& r) {
  // A missing place is an error; the other two fields may be left out and keep their defaults.
  r.field("place", &Waypoint::place).required();
  // The bound is inclusive: home's pause of 0 is accepted below, while -1 is refused.
  r.field("pause", &Waypoint::pause).atLeast(0);
  r.field("say", &Waypoint::say);
}

struct Patrol : Component {
  std::vector<Waypoint> route;
  Waypoint home;
};
ENG_COMPONENT(Patrol) {
  t.field("route", &Patrol::route);
  t.field("home", &Patrol::home);
}

// The patrol pointer points into the world beside it, so it is valid only as long as this struct
// lives.
struct Loaded {
  World world;
  SceneBuildReport report;
  Patrol* patrol = nullptr;
};

std::unique_ptr<Loaded> load(const std::string& fields) {
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "A"}, {"name": "B"},
      {"name": "Guard", "components": [{"type": "Patrol", )" + fields + "}]}]}",
                            "patrol.json", error);
  EXPECT_TRUE(doc) << error;
  auto out = std::make_unique<Loaded>();
  // When the text does not parse, patrol stays null.
  if (!doc) return out;
  out->report = buildScene(out->world, doc);
  out->patrol = out->world.find("Guard")->getComponent<Patrol>();
  return out;
}
}  // namespace

TEST(Records, AListOfRecordsReadsEveryFieldByName) {
  auto l = load(R"("route": [{"place": "A", "pause": 2.5, "say": "here"}, {"place": "B"}], "home": {"place": "B", "pause": 0})");
  ASSERT_TRUE(l->report.ok()) << l->report.errors.front();
  ASSERT_EQ(l->patrol->route.size(), 2u);
  EXPECT_EQ(l->patrol->route[0].place.get(), l->world.find("A"));
  EXPECT_EQ(l->patrol->route[0].pause, 2.5f);
  EXPECT_EQ(l->patrol->route[0].say, "here");
  EXPECT_EQ(l->patrol->route[1].pause, 1) << "a field left out keeps its default";
  EXPECT_EQ(l->patrol->home.place.get(), l->world.find("B"));
  EXPECT_EQ(l->patrol->home.pause, 0);
}

// Each fault names the field, the item and the key; the faulty field keeps its default while
// the rest of the record and of the list is still read.
TEST(Records, FaultsNameItemAndKeyAndKeepTheRest) {
  struct Case {
    const char* route;
    const char* message;
    // What item 1's pause must be afterwards: the default 1, except where place is the missing
    // field and the given 3 is still read.
    float secondPause;
  };
  const Case cases[] = {
      {R"([{"place": "A"}, {"place": "B", "pause": -1}])", R"(field "route" (list of Waypoint): item 1: "pause": must be at least 0, found -1)", 1},
      {R"([{"place": "A"}, {"place": "B", "wait": 2}])", R"(item 1: "wait": not a field of Waypoint)", 1},
      {R"([{"place": "A"}, {"pause": 3}])", R"(item 1: "place": must be given)", 3},
      {R"([{"place": "A"}, {"place": "Nowhere"}])", R"(item 1: "place": no object named "Nowhere")", 1},
      {R"([{"place": "A"}, 7])", R"(item 1: expected an object with the fields of Waypoint, found a number)", 1},
  };
  for (const Case& c : cases) {
    auto l = load(std::string(R"("route": )") + c.route);
    // Exactly one error, so a fault in one field must not set off others.
    ASSERT_EQ(l->report.errors.size(), 1u) << c.route;
    EXPECT_NE(l->report.errors[0].find("patrol.json: object \"Guard\", component \"Patrol\""), std::string::npos) << l->report.errors[0];
    EXPECT_NE(l->report.errors[0].find(c.message), std::string::npos) << l->report.errors[0];
    // A faulty item keeps its place in the list. Even the bare 7 leaves a record with defaults, so
    // later items would not shift.
    ASSERT_EQ(l->patrol->route.size(), 2u) << c.route;
    EXPECT_EQ(l->patrol->route[0].place.get(), l->world.find("A"));
    EXPECT_EQ(l->patrol->route[1].pause, c.secondPause) << "the bad field alone keeps its default";
  }
  // A single record is not taken as a list of one: the whole field is refused and the route stays
  // empty.
  auto l = load(R"("route": {"place": "A"})");
  ASSERT_EQ(l->report.errors.size(), 1u);
  EXPECT_NE(l->report.errors[0].find("expected a list, found an object"), std::string::npos) << l->report.errors[0];
  EXPECT_TRUE(l->patrol->route.empty());
}
