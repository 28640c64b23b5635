/*
 * Loads Level_1 and checks that its horrors work where the level has placed them. Each test moves
 * the player into a spot that wakes an enemy, lets the world run, and then reads the enemy's
 * state, the player's health, the inventory's dead flag or the log. SetUp fixes the dice before
 * loading, so the random choices repeat from run to run. Positions are written straight to the
 * player's transform, so the tests depend on the level's coordinates.
 */
#include <gtest/gtest.h>

#include "dice.h"

#include "enemies/EspectraAI.h"
#include "enemies/SpiderEnemyAI.h"
#include "effects/MorvaneStaticEffect.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "game/ManagerGame.h"
#include "world/DoorController.h"
#include "world/Inventory.h"

using namespace eng;

namespace {

// The shipped level, loaded as the game loads it, with the player moved by hand.
struct Level1Horrors : ::testing::Test {
  // Declared before the world, so it is constructed first and outlives it.
  LogCapture log;
  World world;
  SceneObject* player = nullptr;

  void SetUp() override {
    // The horrors roll dice (where the specter wanders, when it turns): the same throws every
    // run. Seeded from the clock, one run in thirty saw the specter wander off as its door opened.
    seedDice(20261224);
    world.service<Input>().setScreenSize({320, 180});
    world.service<Scenes>().setBackgroundLoads(false);
    world.service<Scenes>().load("Level_1");
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    player = world.find("Player");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // unchecked.
    ASSERT_TRUE(player);
  }
  // The enemies wait switched off, so the search has to include inactive objects. The result is
  // dereferenced at once: the name must exist in the level.
  SceneObject& enemy(const char* name) { return *world.findIncludingInactive(name); }
  ManagerGame& manager() { return *world.find("Manager")->getComponent<ManagerGame>(); }
  void go(Vec3 feet) {
    player->transform().setPosition(feet);
    // Gives the zones a few frames to notice the player at the new place before the caller looks
    // at the enemy.
    world.advance(0.1);
  }
};

TEST_F(Level1Horrors, TheCellsSpiderAppearsOnItsCeilingDropsOnThePlayerAndGivesUpAfterItsTime) {
  EXPECT_FALSE(world.findIncludingInactive("AranaCelda320")) << "the normal night has one spider";
  SceneObject& spider = enemy("AranaCelda325");
  EXPECT_FALSE(spider.activeSelf()) << "waits for its zone";
  go({14.5f, 0, 6.5f});
  ASSERT_TRUE(spider.activeSelf());
  const auto& ai = *spider.getComponent<SpiderEnemyAI>();
  world.advance(1.5);
  EXPECT_FALSE(ai.onCeiling());
  EXPECT_LT(spider.transform().position().y, 0.6f) << "on the floor of the cell";
  world.advance(3);
  EXPECT_LT(manager().vida, 100) << "bitten";
  // About 13.6 s have passed since the player came in, and the spider has switched itself off by
  // then.
  world.advance(9);
  EXPECT_FALSE(spider.activeSelf()) << "a player who keeps away long enough can come back for the key";
}

TEST_F(Level1Horrors, TheAlcovesPatientSwingsAtAPlayerWhoComesTooClose) {
  SceneObject& loiks = enemy("Loiks");
  go({41.5f, 0, 10.5f});
  ASSERT_TRUE(loiks.activeSelf());
  go({41.5f, 0, 13.0f});
  world.advance(2);
  EXPECT_LT(manager().vida, 100);
  EXPECT_TRUE(log.contains("Iniciando ataque"));
}

TEST_F(Level1Horrors, UpstairsTheSpecterWakesBehindTheWardsShutDoorAndScreamsOnceItHasAWay) {
  SceneObject& specter = enemy("Espectra");
  go({59.5f, 3.6f, 5.5f});  // the top of the hidden stair
  ASSERT_TRUE(specter.activeSelf());
  const auto& ai = *specter.getComponent<EspectraAI>();
  world.advance(4.5);
  EXPECT_TRUE(ai.awake());
  world.advance(4);
  EXPECT_TRUE(ai.wandering()) << "no way to the player while its door is shut";
  EXPECT_FALSE(log.contains("¡SCREAMER ACTIVADO!"));

  // A player who opens the upstairs ward lets it out.
  DoorController* door = nullptr;
  // The ward's door is picked by its place, within 1.5 units of the given point, so moving it in
  // the level means changing this point too.
  for (DoorController* d : world.findComponents<DoorController>())
    if (glm::distance(d->transform().position(), Vec3(44.5f, 3.6f, 7.5f)) < 1.5f) door = d;
  ASSERT_TRUE(door);
  go({44.5f, 3.6f, 9.5f});
  door->Use(Reach::Hand);
  // Measured after the door is used, so the distance lost in the next 3 s comes from the specter's
  // own approach; the player stands still.
  const float start = glm::distance(specter.transform().position(), player->transform().position());
  world.advance(3);
  EXPECT_LT(glm::distance(specter.transform().position(), player->transform().position()), start - 1) << "it comes";
  world.advance(6);
  EXPECT_TRUE(log.contains("¡SCREAMER ACTIVADO!"));
  EXPECT_TRUE(world.find("Inventory")->getComponent<Inventory>()->dead);
  EXPECT_TRUE(enemy("DeadEspectra").activeSelf()) << "its face fills the screen";
  EXPECT_FALSE(specter.activeSelf());
}

TEST_F(Level1Horrors, TheDoctorTurningUpInTheOfficeFillsTheScreenWithStatic) {
  auto& effect = *world.find("EstaticaDoctor")->getComponent<MorvaneStaticEffect>();
  go({42.5f, 0, 10.8f});  // before the office door
  ASSERT_TRUE(enemy("DrMorvane").activeSelf());
  double seen = -1;
  // Watches for up to 6 s and stops at the first frame whose static exceeds 0.2. A hit on the
  // first step gives 0, which is why the check below accepts zero and only -1 means it never came.
  for (int i = 0; i < 60 * 6 && seen < 0; ++i) {
    world.step(1.0 / 60);
    if (effect.intensity() > 0.2f) seen = i / 60.0;
  }
  EXPECT_GE(seen, 0) << "he pulls the player's eyes to him and the static comes";
}

}  // namespace
