/*
 * Drives the physics components through a World and checks what game code would notice: trigger
 * and tap messages, ray and overlap results, controller movement and log lines. A shared fixture
 * supplies a floor and helpers that make a walking body or a trigger zone. A controller's Move
 * changes its transform at the call, while trigger entries are looked for after world.step or
 * world.advance, so the tests move first and step afterwards. Other tests load level geometry by
 * map name and build components from scene text, to check that the fields arrive.
 */
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/level_geometry.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Writes down every trigger and tap message its object receives, as "enter Zone".
struct Witness : Component {
  // Kept in order of arrival, so comparing the whole list also catches a message that is missing,
  // repeated or out of turn.
  std::vector<std::string> heard;
  void onTriggerEnter(Collider& c) override { heard.push_back("enter " + c.object().name()); }
  void onTriggerExit(Collider& c) override { heard.push_back("exit " + c.object().name()); }
  void onTapped() override { heard.push_back("tapped"); }
};

// The world must stay declared above the floor: members are initialised in order of declaration,
// and the floor's initialiser already creates an object in that world.
struct Level : ::testing::Test {
  World world;
  SceneObject& floor = world.createObject("Floor");

  // Puts the floor's top face at y = 0: the centre is at -0.1 and half of the 0.2 thickness lies
  // above it. The resting heights expected below are counted from there.
  void SetUp() override {
    floor.addComponent<BoxCollider>().size = {40, 0.2f, 40};
    floor.transform().setPosition({0, -0.1f, 0});
  }
  // The position is the middle of the capsule. At height 1.8 a standing body rests at y = 0.98:
  // 0.9 for half the height plus a gap of 0.08 above the floor.
  SceneObject& body(const Vec3& at) {
    SceneObject& o = world.createObject("Player");
    o.setTag("Player");
    o.transform().setPosition(at);
    auto& cc = o.addComponent<CharacterController>();
    cc.height = 1.8f;
    cc.radius = 0.4f;
    return o;
  }
  // The box is 2 wide, so a zone placed at x = 4 covers x from 3 to 5. With its centre at y = 1.5
  // and a height of 3 it stands on the floor.
  SceneObject& zone(const Vec3& at) {
    SceneObject& o = world.createObject("Zone");
    o.transform().setPosition(at);
    auto& box = o.addComponent<BoxCollider>();
    box.size = {2, 3, 2};
    box.isTrigger = true;
    return o;
  }
};

TEST_F(Level, ABodyWalkingIntoAZoneIsAnnouncedToBothObjects) {
  SceneObject& player = body({0, 1, 0});
  auto& playerHeard = player.addComponent<Witness>();
  SceneObject& z = zone({4, 1.5f, 0});
  auto& zoneHeard = z.addComponent<Witness>();
  auto& cc = *player.getComponent<CharacterController>();
  for (int frame = 0; frame < 180; ++frame) {  // 3 s at 2.5 m/s: in past 2.6 m, out past 5.4
    // The small downward part presses the body onto the floor in each frame, which is what
    // isGrounded reports on at the end. The move comes before the step so that the step tests the
    // new position.
    cc.Move({2.5f / 60, -0.1f, 0});
    world.step(1.f / 60);
  }
  EXPECT_EQ(zoneHeard.heard, (std::vector<std::string>{"enter Player", "exit Player"}));
  EXPECT_EQ(playerHeard.heard, (std::vector<std::string>{"enter Zone", "exit Zone"}));
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(cc.velocity().x, 2.5f, 0.01f);
  // 180 moves of 2.5 / 60 make 7.5 m, so neither the zone nor the floor held the body back.
  EXPECT_NEAR(player.transform().position().x, 7.5f, 0.01f);
}

TEST_F(Level, DeactivatingTheZoneSendsExitAndReactivatingEntersAgain) {
  // Starts at its resting height inside the zone and is not moved again, so the messages below
  // come from switching the zone and not from movement.
  SceneObject& player = body({4, 0.98f, 0});
  (void)player;
  SceneObject& z = zone({4, 1.5f, 0});
  auto& heard = z.addComponent<Witness>().heard;
  world.advance(0.1);
  z.getComponent<BoxCollider>()->setEnabled(false);
  world.advance(0.1);
  z.getComponent<BoxCollider>()->setEnabled(true);
  world.advance(0.1);
  // Adds no fourth entry: the zone's own Witness is switched off together with its object and does
  // not record an exit. Disabling just the collider, as above, leaves the Witness listening.
  z.setActive(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"enter Player", "exit Player", "enter Player"}));
  z.setActive(true);
  world.advance(0.1);
  EXPECT_EQ(heard.back(), "enter Player");
}

TEST_F(Level, CollidersFollowTheirObjectsAndFields) {
  SceneObject& crate = world.createObject("Crate");
  auto& box = crate.addComponent<BoxCollider>();
  crate.transform().setPosition({0, 0.5f, 5});
  // The crate's near face is at z = 5 - 0.5 = 4.5. The ray runs at y = 0.5, above the floor's top,
  // so the floor cannot be the hit.
  auto hit = Physics::raycast(world, {0, 0.5f, 0}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3);
  // Fields are plain data, yet a query made straight after the write sees the new size with no
  // step between: the near face moves to 5 - 1.5 = 3.5.
  box.size = {1, 1, 3};
  EXPECT_NEAR(Physics::raycast(world, {0, 0.5f, 0}, {0, 0, 1}, 10)->distance, 3.5f, 1e-3);
  // The object's scale multiplies the collider's size: 3 * 2 = 6 along z.
  crate.transform().setLocalScale({1, 1, 2});
  EXPECT_NEAR(box.bounds().size().z, 6, 1e-3);
  box.isTrigger = true;
  EXPECT_FALSE(Physics::raycast(world, {0, 0.5f, 0}, {0, 0, 1}, 10, kAllLayers, TriggerHits::Ignore));
  crate.setActive(false);
  EXPECT_FALSE(Physics::raycast(world, {0, 0.5f, 0}, {0, 0, 1}, 10));
}

TEST_F(Level, QueriesTakeLayerMasksByName) {
  SceneObject& door = world.createObject("Door");
  door.setLayer(Physics::layerIndex("Doors"));
  door.addComponent<BoxCollider>();
  door.transform().setPosition({0, 1, 3});
  const Vec3 from(0, 1, 0), ahead(0, 0, 1);
  EXPECT_TRUE(Physics::raycast(world, from, ahead, 5, Physics::layerMask({"Doors"})));
  // The door is straight ahead but on neither of the named layers, so the ray passes it.
  EXPECT_FALSE(Physics::raycast(world, from, ahead, 5, Physics::layerMask({"Default", "Player"})));
  // The floor and the door, each once.
  EXPECT_EQ(Physics::overlapSphere(world, {0, 0, 2.8f}, 0.5f).size(), 2u);
  // The floor was left on the default layer, so it is the one collider that remains.
  EXPECT_EQ(Physics::overlapSphere(world, {0, 0, 2.8f}, 0.5f, Physics::layerMask({"Default"})).size(), 1u);
  door.setLayer(Physics::layerIndex("Ignore Raycast"));
  EXPECT_FALSE(Physics::raycast(world, from, ahead, 5));  // left out by default
}

TEST_F(Level, ATapReachesTheObjectOfTheFirstColliderHit) {
  SceneObject& key = world.createObject("Key");
  key.addComponent<SphereCollider>().radius = 0.2f;
  key.transform().setPosition({0, 1, 2});
  auto& heard = key.addComponent<Witness>().heard;
  // The first ray runs along z into the key, the second straight up into empty space. The single
  // message at the end shows that the miss sent nothing.
  EXPECT_TRUE(Physics::tap(world, {{0, 1, 0}, {0, 0, 1}}));
  EXPECT_FALSE(Physics::tap(world, {{0, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(heard, std::vector<std::string>{"tapped"});
}

TEST_F(Level, AControllerFollowsATeleportAndKeepsItsLayer) {
  SceneObject& player = body({0, 0.98f, 0});
  auto& cc = *player.getComponent<CharacterController>();
  player.transform().setPosition({10, 5, 10});  // a spawn point
  // From y = 5 this would end at -1, but the floor stops the body at 0.98. That x is still 10
  // shows that the move started from the transform's new position and not from where the
  // controller was created.
  cc.Move({0, -6, 0});
  EXPECT_NEAR(player.transform().position().y, 0.98f, 0.01f);
  EXPECT_NEAR(player.transform().position().x, 10, 1e-4);
  // The layer is changed after the controller exists, and the next move must already obey it: with
  // the pair switched off, the body sinks from 0.98 through the floor.
  player.setLayer(Physics::layerIndex("Player"));
  Physics::setLayerCollision(world, Physics::layerIndex("Player"), 0, false);
  cc.Move({0, -1, 0});  // the floor no longer holds it
  EXPECT_LT(player.transform().position().y, 0.5f);
  cc.setEnabled(false);
  // A disabled controller reports no contact flags.
  EXPECT_TRUE(cc.Move({1, 0, 0}).none());
}

TEST(LevelGeometryComponent, BuildsTheMapsCollidersAndReportsABadName) {
  World world;
  SceneObject& level = world.createObject("Level");
  auto& geometry = level.addComponent<LevelGeometry>();
  geometry.map = "test_level";
  SceneObject& player = world.createObject("Player");
  player.transform().setPosition({1.5f, 2, 1.5f});
  auto& cc = player.addComponent<CharacterController>();
  // The level is there once the world has advanced, not as soon as the map name is set, so the
  // controller is not moved before this.
  world.advance(0.5);
  ASSERT_TRUE(geometry.level());
  // Up to 6 m of fall in small moves, more than the drop from y = 2. The body stops at 1.08, half
  // the controller's default height of 2 plus the gap of 0.08.
  for (int i = 0; i < 60; ++i) cc.Move({0, -0.1f, 0});
  EXPECT_TRUE(cc.isGrounded());
  EXPECT_NEAR(player.transform().position().y, 1.08f, 0.01f);  // on the ward's floor
  auto down = Physics::raycast(world, {1.5f, 2, 1.5f}, {0, -1, 0}, 5);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider, &geometry);

  LogCapture log;
  // A refused name also takes the old map away: after the next advance the level is empty and the
  // ray that hit the floor before finds nothing.
  geometry.map = "../secrets";
  world.advance(0.1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Level: content/maps/../secrets.map: a map name is letters"));
  EXPECT_FALSE(geometry.level());
  EXPECT_FALSE(Physics::raycast(world, {1.5f, 2, 1.5f}, {0, -1, 0}, 5));
}

TEST(PhysicsComponents, SceneFilesSetTheirFields) {
  const char* text = R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.25, "enabled": false}]},
    {"name": "Pillar", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 4}]},
    {"name": "Body", "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.4,
      "skinWidth": 0.02, "stepOffset": 0.25, "slopeLimit": 50, "center": [0, 0.9, 0]}]},
    {"name": "Ward", "components": [{"type": "LevelGeometry", "map": "test_level"}]},
    {"name": "Statue", "components": [{"type": "MeshCollider", "isTrigger": false}]}
  ]})";
  std::string error;
  auto doc = parseSceneText(text, "physics.json", error);
  ASSERT_TRUE(doc) << error;
  World world;
  auto report = buildScene(world, doc);
  // The statue's MeshCollider names no mesh, and the report must still be free of errors.
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* zone = world.find("Zone")->getComponent<BoxCollider>();
  EXPECT_TRUE(zone->isTrigger);
  EXPECT_EQ(zone->center, Vec3(0, 1, 0));
  EXPECT_EQ(zone->size, Vec3(2, 3, 4));
  EXPECT_FALSE(world.find("Ball")->getComponent<SphereCollider>()->enabled());
  EXPECT_FLOAT_EQ(world.find("Pillar")->getComponent<CapsuleCollider>()->height, 4);
  auto* cc = world.find("Body")->getComponent<CharacterController>();
  EXPECT_FLOAT_EQ(cc->skinWidth, 0.02f);
  EXPECT_FLOAT_EQ(cc->slopeLimit, 50);
  EXPECT_EQ(cc->center, Vec3(0, 0.9f, 0));
  EXPECT_EQ(world.find("Ward")->getComponent<LevelGeometry>()->map, "test_level");
  // The object stands at the origin, so the top is the box centre's 1 plus half the height of 3.
  EXPECT_NEAR(zone->bounds().max.y, 2.5f, 1e-4);
}

}  // namespace

TEST_F(Level, OnlyABodyMarkedMovingSetsOffAZoneThatIsScenery) {
  // A door leaf that swings shut into a zone, as the ward door ends over an exit zone; the leaf is
  // a trigger while it swings, as the door controller makes it.
  for (const bool movingBody : {false, true}) {
    SCOPED_TRACE(movingBody);
    // Hides the fixture's world of the same name, so each pass starts without the floor and
    // without the other pass's leaf.
    World world;
    SceneObject& z = world.createObject("Zone");
    z.transform().setPosition({0, 1, 1});
    auto& zoneBox = z.addComponent<BoxCollider>();
    zoneBox.size = {1, 2, 1};
    zoneBox.isTrigger = true;
    auto& heard = z.addComponent<Witness>().heard;
    SceneObject& leaf = world.createObject("Leaf");
    leaf.transform().setPosition({0, 1, 0});
    auto& leafBox = leaf.addComponent<BoxCollider>();
    // Sets the box off to one side of the object's origin, so that turning the object swings the
    // leaf about its edge like a hinge.
    leafBox.center = {0, 0, 0.5f};
    leafBox.size = {0.1f, 2, 1};
    leafBox.movingBody = movingBody;
    leafBox.isTrigger = true;
    leaf.transform().setRotation(angleAxis(90, kUp));  // open, clear of the zone
    world.advance(0.1);
    for (int frame = 0; frame <= 60; ++frame) {
      // Goes from 90 degrees at frame 0 to 90 - 1.5 * 60 = 0 at frame 60. The leaf then reaches z
      // = 1, past the zone's near face at z = 0.5.
      leaf.transform().setRotation(angleAxis(90.f - 1.5f * static_cast<float>(frame), kUp));
      world.step(1.f / 60);
    }
    // The closed leaf still lies in the zone, so turning solid must bring neither an exit nor a
    // second enter.
    leafBox.isTrigger = false;
    world.advance(0.5);
    EXPECT_EQ(heard, movingBody ? std::vector<std::string>{"enter Leaf"} : std::vector<std::string>{});
  }
}
