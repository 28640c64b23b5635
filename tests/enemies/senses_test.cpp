#include <gtest/gtest.h>

#include "enemies/HumanFigure.h"
#include "enemies/IA_Celder.h"
#include "enemies/IA_DRMorvane.h"
#include "enemies/Sentidos.h"
#include "engine/anim/animation.h"
#include "engine/core/layers.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/colliders.h"
#include "game/Noises.h"
#include "hunt_fixture.h"
#include "player/JoystickPlayerController.h"
#include "world/Escondite.h"

using namespace eng;

namespace {

// The hunters' small level with its walls solid as well (the two wall pieces and, when shut,
// a door in the doorway), a wardrobe in the west room to hide in, and a hunter's body that
// looks east down the west room.
struct SensesLevel : hunt_test::Level {
  SceneObject& door = world.createObject("Door");
  SceneObject& hunter = world.createObject("Hunter");
  Component& eyes = hunter.addComponent<NavMeshAgent>();
  Sentidos senses;
  SceneObject& wardrobe = world.createObject("Wardrobe");
  SceneObject& front = world.createObject("Front", &wardrobe.transform());
  SceneObject& view = world.createObject("View", &wardrobe.transform());
  Escondite* hide = nullptr;

  SensesLevel() {
    wall({0, 1.5f, -3}, {1, 3, 4});
    wall({0, 1.5f, 3}, {1, 3, 4});
    door.setLayer(layers::index("Doors"));
    door.transform().setPosition({0, 1.1f, 0});
    door.addComponent<BoxCollider>().size = {0.1f, 2.2f, 2};
    hunter.transform().setPosition({-6, 0, 0});
    hunter.transform().setEulerAngles({0, 90, 0});
    senses.usar = true;
    camera.setTag("MainCamera");
    // A wardrobe against the west room's south wall; the eye inside looks north.
    wardrobe.transform().setPosition({-4, 0, 4});
    wardrobe.addComponent<BoxCollider>().size = {1, 2, 0.6f};
    wardrobe.getComponent<BoxCollider>()->center = {0, 1, 0};
    front.transform().setLocalPosition({0, 1, -0.32f});
    auto& slats = front.addComponent<BoxCollider>();
    slats.size = {1, 2, 0.04f};
    slats.isTrigger = true;
    view.transform().setLocalPosition({0, 1.6f, -0.1f});
    view.transform().setLocalEulerAngles({0, 180, 0});
    hide = &front.addComponent<Escondite>();
    hide->vista = &view;
    world.step(1.0 / 60);
  }
  void wall(Vec3 at, Vec3 size) {
    SceneObject& w = world.createObject("Wall");
    w.transform().setPosition(at);
    w.addComponent<BoxCollider>().size = size;
  }
  bool perceives() { return senses.percibir(eyes, player); }
};
struct Senses : ::testing::Test, SensesLevel {};

// Sight: ahead within the cone and the distance, with nothing solid between; right beside
// him whichever way; never through a wall or a shut door.
TEST_F(Senses, HeSeesThePlayerAheadButNotThroughWallsOrAShutDoor) {
  struct Case {
    const char* what;
    Vec3 player;
    bool doorShut;
    bool seen;
  } cases[] = {
      {"ahead in the open", {-2, 0, 1}, true, true},
      {"behind his back", {-9, 0, 0}, true, false},
      {"at his elbow, behind him", {-6.8f, 0, 0.3f}, true, true},
      {"beyond his sight's reach", {-6 + 19, 0, 0}, false, false},
      {"through the open doorway", {4, 0, 0}, false, true},
      {"behind the shut door", {4, 0, 0}, true, false},
      {"behind the wall", {3, 0, -3}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    door.setActive(c.doorShut);
    placePlayer(c.player);
    senses.olvidar();
    EXPECT_EQ(perceives(), c.seen);
    EXPECT_EQ(senses.viendo, c.seen);
    if (c.seen) EXPECT_EQ(senses.ultimaPosicion, c.player);
  }
}

// Hearing: steps carry as far as the player goes fast; a wall or a shut door halves it. He
// stands facing east; the player is behind him, out of sight.
TEST_F(Senses, HeHearsStepsAsFarAsThePlayerGoesFastAndHalfAsFarThroughAWall) {
  JoystickPlayerController walk;
  walk.moveSpeed = 5;
  walk.multiplicadorCorrer = 1.6f;
  EXPECT_EQ(walk.stepNoise(0), 0);
  EXPECT_EQ(walk.stepNoise(2.5f), walk.ruidoSigilo) << "the stick half pushed creeps";
  EXPECT_EQ(walk.stepNoise(5), walk.ruidoAndar);
  EXPECT_EQ(walk.stepNoise(8), walk.ruidoCorrer);
  hunter.transform().setPosition({-1.5f, 0, 0});
  struct Case {
    const char* what;
    Vec3 player;
    float speed;
    bool heard;
  } cases[] = {
      {"creeping 3 m behind", {-4.5f, 0, 0}, 2.5f, false},
      {"walking 3 m behind", {-4.5f, 0, 0}, 5, true},
      {"walking 8 m behind", {-7.3f, 0, 3.5f}, 5, false},
      {"running 8 m behind", {-7.3f, 0, 3.5f}, 8, true},
      {"walking behind the shut door, 4 m off", {2.5f, 0, 0}, 5, false},
      {"running behind the shut door, 4 m off", {2.5f, 0, 0}, 8, true},
  };
  hunter.transform().setEulerAngles({0, 180, 0});  // facing south: the doorway and the west both unseen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    placePlayer(c.player);
    senses.olvidar();
    world.service<Noises>().steps(c.player, walk.stepNoise(c.speed));
    EXPECT_EQ(perceives(), c.heard);
    EXPECT_FALSE(senses.viendo);
  }
  // A door swung shut is heard farther than steps; the sound is heard once.
  placePlayer({2.5f, 0, 0});
  world.service<Noises>().steps({0, 0, 0}, 0);
  senses.olvidar();
  makeNoise(world, {0.6f, 0, 0}, noise::kDoorShut, "door");
  EXPECT_TRUE(perceives());
  EXPECT_EQ(senses.ultimaPosicion, Vec3(0.6f, 0, 0));
  senses.ultimaPercepcion = -1e9;
  EXPECT_FALSE(perceives()) << "already heard";
}

// He pursues what he perceived for his memory's time, then searches, then has lost him.
TEST_F(Senses, APerceivedPositionIsPursuedForHisMemoryThenSearched) {
  placePlayer({-2, 0, 1});
  ASSERT_TRUE(perceives());
  placePlayer({-9, 0, 0});  // behind him now, standing still
  world.advance(senses.memoria - 0.2);
  EXPECT_TRUE(perceives());
  EXPECT_EQ(senses.ultimaPosicion, Vec3(-2, 0, 1));
  world.advance(0.4);
  EXPECT_FALSE(perceives());
  EXPECT_TRUE(senses.buscando(world.time().time()));
  world.advance(senses.tiempoBusqueda);
  EXPECT_FALSE(senses.buscando(world.time().time()));
}

// Hiding: the hand takes him in and out; inside, a hunter who watched him go in still has
// him, one who did not has lost him and hears nothing of him.
TEST_F(Senses, APlayerWhoHidUnseenIsLostAndOneSeenGoingInIsNot) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "unseen");
    world.service<Noises>().steps({0, 0, 0}, 0);
    placePlayer({-4, 0, 2.5f});
    hunter.transform().setEulerAngles({0, watched ? 60.f : -120.f, 0});
    senses.olvidar();
    EXPECT_EQ(perceives(), watched);
    hide->Use(Reach::Hand);
    ASSERT_TRUE(hide->ocupado);
    EXPECT_EQ(Escondite::ocupadoEn(world), hide);
    EXPECT_LT(glm::distance(camera.transform().position(), view.transform().position()), 0.05f);
    EXPECT_FALSE(player.getComponent<CharacterController>() == nullptr);
    world.advance(0.5);
    hunter.transform().setEulerAngles({0, 60, 0});  // he looks at the wardrobe now
    world.service<Noises>().steps(player.transform().position(), 5);
    EXPECT_EQ(perceives(), watched);
    EXPECT_EQ(senses.vioEsconderse, watched);
    EXPECT_EQ(senses.alcanzaAlJugador(world), watched);
    hide->Use(Reach::Hand);
    EXPECT_FALSE(hide->ocupado);
    EXPECT_LT(glm::distance(player.transform().position(), Vec3(-4, 0, 2.5f)), 0.01f) << "out where he went in";
    EXPECT_TRUE(senses.alcanzaAlJugador(world));
  }
}

// The doctor by his senses, the player in the wardrobe beside him: hidden unseen, his
// proximity timer never runs; seen going in, it kills as the doctor's own way does.
TEST_F(Senses, TheDoctorsTimerSparesAPlayerWhoHidUnseen) {
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "watched" : "unseen");
    SensesLevel l;
    SceneObject& body = l.world.createObject("DrMorvane");
    body.setActive(false);
    body.transform().setPosition({-4, 0, 2.0f});
    body.transform().setEulerAngles({0, watched ? 0.f : 180.f, 0});
    body.addComponent<NavMeshAgent>();
    HumanFigure::addClips(body.addComponent<Animation>());
    auto& doctor = body.addComponent<IA_DRMorvane>();
    doctor.animacionIdle = "figure_idle";
    doctor.animacionWalk = "figure_walk";
    doctor.managergame = &l.manager;
    doctor.audioplayer = &l.sfx;
    doctor.aplicarGiroForzado = false;
    doctor.distanciaMuerte = 2.5f;
    doctor.sentidos.usar = true;
    l.placePlayer({-4, 0, 3.3f});
    body.setActive(true);
    l.world.advance(0.1);
    l.hide->Use(Reach::Hand);
    l.world.advance(4);
    EXPECT_EQ(doctor.playerKilled(), watched);
    EXPECT_EQ(l.gameOverStarted(), watched);
  }
}

// A fresh appearance: put away with his timer running and brought back beside the player,
// the doctor's own way kills on his first moving frame; with `aparicionNueva` the timer
// starts over, and he wanders about where he came back.
TEST_F(Senses, AFreshAppearanceStartsTheDoctorsTimerAndWanderCentreAgain) {
  for (bool fresh : {false, true}) {
    for (int fps : {10, 30, 60, 240}) {
      SCOPED_TRACE(::testing::Message() << (fresh ? "fresh" : "the doctor's own way") << " at " << fps);
      hunt_test::Level l;
      SceneObject& body = l.world.createObject("DrMorvane");
      body.setActive(false);
      body.transform().setPosition({-5, 0, -2});
      body.addComponent<NavMeshAgent>();
      HumanFigure::addClips(body.addComponent<Animation>());
      auto& doctor = body.addComponent<IA_DRMorvane>();
      doctor.animacionIdle = "figure_idle";
      doctor.animacionWalk = "figure_walk";
      doctor.managergame = &l.manager;
      doctor.audioplayer = &l.sfx;
      doctor.aplicarGiroForzado = false;
      doctor.aparicionNueva = fresh;
      doctor.rangoWandering = 3;
      l.placePlayer({-4, 0, -2});
      body.setActive(true);
      l.world.advance(3.3, fps);
      ASSERT_GT(doctor.ObtenerTiempoRestante(), 0) << "his timer runs";
      body.setActive(false);
      body.transform().setPosition({5, 0, 2});
      l.placePlayer({6, 0, 2});
      body.setActive(true);
      l.world.advance(3.3, fps);
      EXPECT_EQ(doctor.playerKilled(), !fresh);
      if (fresh) {
        EXPECT_GT(doctor.ObtenerTiempoRestante(), 0.3f);
        // Out of reach on the island: he wanders about where he came back.
        l.placePlayer(hunt_test::kIsland);
        for (int f = 0; f < 8 * fps; ++f) {
          l.world.step(1.0 / fps);
          ASSERT_LT(glm::distance(body.transform().position(), Vec3(5, 0, 2)), 3.6f);
        }
      }
    }
  }
}

// Kept to his storey: an upper floor off to the east is as near to his wander points as the
// ground he walks, but with `soloSuPlanta` he never chooses one there.
TEST(Storey, TheHammerPatientKeptToHisStoreyWandersAndTeleportsOnItOnly) {
  Random::global().seed(29);
  hunt_test::Level l;
  NavGeometry g = hunt_test::ground();
  g.addBox({14, 3, 0}, {8, 0.2f, 10});
  NavMeshSettings s;
  s.cellSize = 0.1f;
  s.agentRadius = 0.3f;
  ASSERT_TRUE(l.world.service<Navigation>().buildMesh(g, s));
  SceneObject& body = l.world.createObject("Celder");
  body.transform().setPosition({6, 0, 0});
  auto& agent = body.addComponent<NavMeshAgent>();
  HumanFigure::addClips(body.addComponent<Animation>());
  auto& celder = body.addComponent<IA_Celder>();
  celder.target = &l.player;
  celder.soloSuPlanta = true;
  celder.radioVagabundeo = 12;
  celder.tiempoMaxVagabundeo = celder.tiempoMinVagabundeo = 0.3f;
  celder.tiempoMinDespierto = celder.tiempoMaxDespierto = 1000;
  l.placePlayer(hunt_test::kIsland);
  float highest = -1;
  for (int f = 0; f < 60 * 30; ++f) {
    l.world.step(1.0 / 60);
    highest = std::max(highest, agent.destination().y);
  }
  EXPECT_TRUE(celder.wandering());
  EXPECT_LT(highest, 1.f);
}

}  // namespace
