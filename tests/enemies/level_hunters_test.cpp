#include <gtest/gtest.h>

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
    Random::global().seed(20261224);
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

// The player walks past room 3: the patient inside wakes, finds the door between them shut,
// opens it, comes after the player down the hall and beats him to death.
TEST_F(Level1, TheHammerPatientWokenByHisZoneComesThroughHisDoorAndKillsThePlayer) {
  SceneObject* celder = world.findIncludingInactive("Celder");
  ASSERT_TRUE(celder);
  EXPECT_FALSE(celder->activeInHierarchy()) << "asleep in his room until the player comes by";
  DoorController* door = doorAt({26.5f, 0, 13.5f});
  ASSERT_TRUE(door);
  ASSERT_FALSE(door->isOpen);

  walkTo({26.5f, 0, 10.5f});
  ASSERT_GT(until([&] { return celder->activeInHierarchy(); }, 1), 0) << "his zone woke him";
  walkTo({20.5f, 0, 10.5f});
  EXPECT_GT(until([&] { return door->isOpen; }, 15), 4.5) << "he opened his own door, after a while without a way";
  EXPECT_GT(until([&] { return manager->vida < 100; }, 15), 0) << "and came through it after the player";
  EXPECT_EQ(world.find("DeathCamera"), nullptr);
  EXPECT_GT(until([&] { return manager->vida <= 0; }, 10), 0);
  EXPECT_TRUE(world.find("Inventory")->getComponent<Inventory>()->dead);
  // Death by health: the death camera, then the retry button and stopped time 6.3 s on.
  EXPECT_NEAR(until([&] { return world.time().timeScale() == 0; }, 8), 6.3, 0.1);
  EXPECT_TRUE(world.find("DeathCamera"));
  EXPECT_EQ(log.count("Enemigo 'Habitacion 3' activado"), 1);
}

// The doctor stands at the office door once the player is inside, and kills him there.
TEST_F(Level1, TheDoctorAppearsAtTheOfficeDoorBehindThePlayer) {
  SceneObject* doctor = world.findIncludingInactive("DrMorvane");
  ASSERT_TRUE(doctor);
  walkTo({4.5f, 0, 16.5f});
  ASSERT_GT(until([&] { return doctor->activeInHierarchy(); }, 1), 0);
  EXPECT_LT(glm::distance(doctor->transform().position(), Vec3(5.5f, 0, 13.6f)), 0.5f);
  walkTo(doctor->transform().position() + Vec3(0, 0, 1.2f));
  EXPECT_GT(until([&] { return doctor->getComponent<IA_DRMorvane>()->playerKilled(); }, 6), 3);
  EXPECT_GT(until([&] { return world.time().timeScale() == 0; }, 8), 5.5) << "the doctor's own game over: 3 s and 3 s";
}

}  // namespace
