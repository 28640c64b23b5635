#include <gtest/gtest.h>

#include "dice.h"

#include "enemies/IA_Celder.h"
#include "enemies/IA_DRMorvane.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/scenes.h"
#include "game/ManagerGame.h"
#include "world/DoorController.h"
#include "world/Inventory.h"

using namespace eng;

namespace {

// The real first level, as it ships.
struct Level1 : ::testing::Test {
  LogCapture log;
  World world;
  SceneObject* player = nullptr;
  ManagerGame* manager = nullptr;

  void SetUp() override {
    // The hunters roll dice (naps, wandering, teleports): the same throws every run.
    seedDice(20261224);
    world.service<AudioService>().install(std::make_unique<CaptureBackend>());
    world.service<Scenes>().load("Level_1");
    world.step(1.0 / 60);
    player = world.findWithTag("Player");
    ASSERT_TRUE(player);
    manager = world.find("Manager")->getComponent<ManagerGame>();
    ASSERT_TRUE(manager);
  }
  void walkTo(const Vec3& at) { player->transform().setPosition(at); }
  DoorController* doorAt(const Vec3& at) {
    for (DoorController* d : world.findComponents<DoorController>())
      if (glm::distance(d->transform().parent()->position(), at) < 0.6f) return d;
    return nullptr;
  }
  template <class F>
  double until(F done, double limit) {
    const double start = world.time().time();
    for (int f = 0; f < limit * 60; ++f) {
      if (done()) return world.time().time() - start;
      world.step(1.0 / 60);
    }
    return -1;
  }
};

// Taking the office key in room 2 wakes the hammer patient far off in the exit corridor: he
// comes up the hall after the player and strikes, and his zone lets him go after its time.
TEST_F(Level1, TheHammerPatientWokenInRoom2ComesAfterThePlayerForHisZonesTime) {
  SceneObject* celder = world.findIncludingInactive("Celder");
  ASSERT_TRUE(celder);
  EXPECT_FALSE(celder->activeInHierarchy()) << "away until the player takes the key";

  walkTo({34, 0, 4});
  ASSERT_GT(until([&] { return celder->activeInHierarchy(); }, 1), 0) << "his zone woke him";
  EXPECT_LT(glm::distance(celder->transform().position(), Vec3(55.5f, 0, 20.5f)), 0.5f);
  walkTo({32.5f, 0, 10.5f});  // out in the hall, standing still
  EXPECT_GT(until([&] { return manager->vida < 100; }, 10), 0) << "he came after the player";
  EXPECT_GT(until([&] { return !celder->activeInHierarchy(); }, 10), 0) << "his 10 s are over";
  EXPECT_GT(manager->vida, 0);
  EXPECT_EQ(log.count("Enemigo 'Habitacion 3' activado"), 1);
}

// Out of room 2 with the office key, the player has unlocked the office and shut its door
// behind him, already one blow from death: the hammer patient woken by his zone has no way to
// him, finds the office door, opens it, comes in after him and kills him: the game over for
// health lost, all within his zone's 10 s. (His spawn is at the far end of the exit corridor;
// the office is the one door he reaches in that time.)
TEST_F(Level1, TheHammerPatientOpensTheOfficeDoorAndKillsThePlayerBehindIt) {
  SceneObject* celder = world.findIncludingInactive("Celder");
  ASSERT_TRUE(celder);
  DoorController* office = doorAt({42.5f, 0, 8.5f});
  ASSERT_TRUE(office);
  ASSERT_FALSE(office->isOpen);
  world.destroy(*world.find("BLQ_Oficina"));  // unlocked with its key

  walkTo({34, 0, 4});
  ASSERT_GT(until([&] { return celder->activeInHierarchy(); }, 1), 0) << "his zone woke him";
  manager->RestarVida(70);  // bitten and beaten on the way here
  ASSERT_EQ(manager->vida, 30);
  walkTo({42.5f, 0, 6.8f});  // in the office, behind its shut door
  const double killed = until([&] { return manager->vida <= 0; }, 10);
  ASSERT_GT(killed, 0) << "he came through the door and struck";
  EXPECT_TRUE(office->isOpen) << "he opened it";
  EXPECT_TRUE(celder->activeInHierarchy()) << "within his time";
  EXPECT_EQ(log.count("Enemigo 'Habitacion 3' activado"), 1);

  SceneObject* deathCamera = world.findIncludingInactive("DeathCamera");
  SceneObject* gameOver = world.findIncludingInactive("GameOverCanvas");
  ASSERT_TRUE(deathCamera && gameOver);
  EXPECT_GT(until([&] { return deathCamera->activeInHierarchy(); }, 1), 0.2) << "the fall of health lost";
  EXPECT_FALSE(gameOver->activeInHierarchy());
  EXPECT_GT(until([&] { return gameOver->activeInHierarchy(); }, 4), 2.5);
  EXPECT_GT(until([&] { return world.time().timeScale() == 0; }, 4), 2.5);
  EXPECT_FALSE(world.findIncludingInactive("DrMorvane")->getComponent<IA_DRMorvane>()->playerKilled());
}

// Coming to the office door with its key wakes the doctor inside: behind the shut door he
// cannot reach the player, who waits for him to go; whoever goes in while he is there dies.
TEST_F(Level1, TheDoctorWaitsBehindTheOfficeDoor) {
  SceneObject* doctor = world.findIncludingInactive("DrMorvane");
  ASSERT_TRUE(doctor);
  walkTo({42.5f, 0, 10.5f});
  ASSERT_GT(until([&] { return doctor->activeInHierarchy(); }, 1), 0);
  EXPECT_LT(glm::distance(doctor->transform().position(), Vec3(42.5f, 0, 6.6f)), 0.5f);
  EXPECT_GT(until([&] { return !doctor->activeInHierarchy(); }, 21), 19) << "gone after his 20 s";
  EXPECT_FALSE(doctor->getComponent<IA_DRMorvane>()->playerKilled());
  EXPECT_EQ(manager->vida, 100);
}

TEST_F(Level1, TheDoctorKillsWhoeverGoesInWhileHeIsThere) {
  SceneObject* doctor = world.findIncludingInactive("DrMorvane");
  ASSERT_TRUE(doctor);
  walkTo({42.5f, 0, 10.5f});
  ASSERT_GT(until([&] { return doctor->activeInHierarchy(); }, 1), 0);
  walkTo(doctor->transform().position() + Vec3(0, 0, -1.2f));
  EXPECT_GT(until([&] { return doctor->getComponent<IA_DRMorvane>()->playerKilled(); }, 6), 3);
  EXPECT_GT(until([&] { return world.time().timeScale() == 0; }, 8), 5.5) << "the doctor's own game over: 3 s and 3 s";
}

}  // namespace
