/*
 * Walks a tagged player through box zones and checks how the manager brings an enemy to a spawn
 * point, times his stay and puts him away. Each test fills the manager's entries first and then
 * calls start(), because the manager hides the enemies and binds the zones when it starts. Entries
 * can share one enemy, who has a single pending timer that the latest activation replaces or
 * cancels. Timers run on scaled game time, and the helpers' own short advances count towards them.
 */
#include <gtest/gtest.h>

#include "enemies/ManagerDrmorvane.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"

using namespace eng;

namespace {

// Counts its object's appearances.
struct Appearances : Component {
  int count = 0;
  // Runs when the object becomes active, so moving an already active enemy does not raise the
  // count.
  void onEnable() override { ++count; }
};

// A floor, the player's body far away, the doctor somewhere in the level and a manager whose
// entries the tests fill: zones A and B (plain boxes, made triggers on start) and spawn points.
struct Zones : ::testing::Test {
  LogCapture log;
  World world;
  SceneObject& player = world.createObject("Player");
  SceneObject& doctor = world.createObject("DrMorvane");
  Appearances& appearances = doctor.addComponent<Appearances>();
  SceneObject& spawnA = world.createObject("SpawnA");
  SceneObject& spawnB = world.createObject("SpawnB");
  ManagerDrmorvane& manager = world.createObject("Manager").addComponent<ManagerDrmorvane>();
  // The initialiser calls zone(), which uses world, so world has to stay declared above the zones.
  BoxCollider& zoneA = zone("ZoneA", {0, 0, 0});
  BoxCollider& zoneB = zone("ZoneB", {10, 0, 0});

  // Outside both zones: with boxes 2 units wide, A covers x from -1 to 1 and B from 9 to 11.
  static constexpr Vec3 kAway{-20, 0, 0};

  Zones() {
    SceneObject& floor = world.createObject("Floor");
    floor.addComponent<BoxCollider>().size = {100, 0.2f, 100};
    // Half the 0.2 thickness below zero, which puts the top of the floor at y = 0.
    floor.transform().setPosition({0, -0.1f, 0});
    player.setTag("Player");
    // The position is the body's centre: half of the 1.8 height is 0.9, so 0.98 leaves a gap of
    // 0.08 above the floor.
    player.transform().setPosition(kAway + Vec3(0, 0.98f, 0));
    player.addComponent<CharacterController>().height = 1.8f;
    doctor.transform().setPosition({30, 0, 30});
    spawnA.transform().setPosition({3, 0, 4});
    spawnA.transform().setEulerAngles({0, 90, 0});
    spawnB.transform().setPosition({12, 0, -2});
  }
  BoxCollider& zone(const char* name, Vec3 at) {
    SceneObject& o = world.createObject(name);
    // Three units high and centred at 1.5, the box stands on the floor and reaches y = 3.
    o.transform().setPosition(at + Vec3(0, 1.5f, 0));
    auto& box = o.addComponent<BoxCollider>();
    box.size = {2, 3, 2};
    return box;
  }
  TriggerInfo entry(const char* nombre, BoxCollider* trigger, SceneObject* spawn, float tiempo = 10) {
    TriggerInfo info;
    // Fields not set here keep the struct's defaults; tests change the area, the infinite flag or
    // the re-arming flag on the returned copy.
    info.nombre = nombre;
    info.trigger = trigger;
    info.enemigo = &doctor;
    info.posicionAparicion = spawn;
    info.tiempoActivo = tiempo;
    return info;
  }
  void start() {
    // Lets the manager start. The doctor is active until then, so the count is reset afterwards to
    // leave only the appearances a test causes.
    world.advance(0.1);
    appearances.count = 0;
  }
  void walkTo(Vec3 at) {
    // Jumps there rather than walking, so nothing in between is touched. The advance gives physics
    // time to report the entry and uses up 0.1 s of any running timer.
    player.transform().setPosition(at + Vec3(0, 0.98f, 0));
    world.advance(0.1);
  }
  void walkAway() { walkTo(kAway); }
};

TEST_F(Zones, ThePlayerWalkingInBringsTheDoctorForTenSecondsOnce) {
  manager.configuracionEnemigos = {entry("Pasillo", &zoneA, &spawnA)};
  start();
  EXPECT_FALSE(doctor.activeSelf());
  EXPECT_TRUE(zoneA.isTrigger);

  SceneObject& rat = world.createObject("Rat");  // not the player
  // It has a body that could set off the zone but lacks the Player tag, which is what the manager
  // must go by.
  rat.addComponent<CharacterController>().height = 0.5f;
  rat.transform().setPosition({0, 0.3f, 0});
  world.advance(0.1);
  EXPECT_FALSE(doctor.activeSelf());

  walkTo({0, 0, 0});
  EXPECT_TRUE(doctor.activeSelf());
  EXPECT_EQ(doctor.transform().position(), spawnA.transform().position());
  EXPECT_NEAR(doctor.transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_FALSE(zoneA.enabled());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Trigger 'Pasillo' desactivado"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Enemigo 'Pasillo' activado (índice 0) - Se desactivará después de 10 segundos"));

  walkAway();
  walkTo({0, 0, 0});  // the volume is disarmed
  // The three walks since the entry add up to about 0.3 s, so this reaches 9.9 s and the next 0.2
  // s crosses ten.
  world.advance(9.6);  // a little under ten seconds since the entry
  EXPECT_TRUE(doctor.activeSelf());
  world.advance(0.2);
  EXPECT_FALSE(doctor.activeSelf());
  EXPECT_FALSE(manager.hasPendingDeactivation(doctor));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Enemigo desactivado después de 10 segundos"));
  // The second walk into the used zone must not have brought him again.
  EXPECT_EQ(appearances.count, 1);

  manager.ReactivarTodosTriggers();
  EXPECT_TRUE(zoneA.enabled());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Trigger 'Pasillo' reactivado"));
}

TEST_F(Zones, AnArmedVolumeFiredAgainPutsTheDoctorBackAndRestartsHisTimer) {
  // Both this switch and the entry's own flag are turned off here, so the zone stays armed after
  // it fires.
  manager.desactivarTriggersPorDefecto = false;
  TriggerInfo info = entry("", &zoneA, &spawnA, 5);
  info.desactivarTriggerDespuesDeUso = false;
  manager.configuracionEnemigos = {info};
  start();
  walkTo({0, 0, 0});
  EXPECT_TRUE(zoneA.enabled());
  EXPECT_TRUE(log.contains("Enemigo 'Sin nombre' activado (índice 0) - Se desactivará después de 5 segundos"));
  walkAway();
  doctor.transform().setPosition({25, 0, 25});  // he went hunting
  world.advance(3);
  walkTo({0, 0, 0});
  EXPECT_EQ(doctor.transform().position(), spawnA.transform().position());
  // The second entry came about 3.2 s after the first. Four more seconds pass the first timer's
  // end at 5 s but not the new one's at about 8.2 s.
  world.advance(4);  // past the first timer's end
  EXPECT_TRUE(doctor.activeSelf());
  world.advance(1);
  EXPECT_FALSE(doctor.activeSelf());
  EXPECT_EQ(appearances.count, 1);  // placed again while active: no fresh appearance
}

TEST_F(Zones, EntriesSharingTheDoctorHandOverHisTimerAndAnInfiniteOneKeepsHim) {
  // It has no zone, so only a call with its index can activate it.
  TriggerInfo forever = entry("Final", nullptr, &spawnB);
  forever.activacionInfinita = true;
  manager.configuracionEnemigos = {entry("A", &zoneA, &spawnA, 10), entry("B", &zoneB, &spawnB, 3), forever};
  start();
  walkTo({0, 0, 0});
  world.advance(4);
  walkTo({10, 0, 0});  // B takes over: 3 s from now, not A's remaining 6
  EXPECT_EQ(doctor.transform().position(), spawnB.transform().position());
  // walkTo has already used part of B's three seconds; this stops just short of the end and the
  // next 0.2 s passes it.
  world.advance(2.9);
  EXPECT_TRUE(doctor.activeSelf());
  world.advance(0.2);
  EXPECT_FALSE(doctor.activeSelf());
  world.advance(7);  // A's old timer is long gone
  // One message, from B: A's timer was replaced, not left to fire later on an enemy already put
  // away.
  EXPECT_EQ(log.count("Enemigo desactivado después de"), 1);

  manager.ActivarEnemigo(0);
  // An infinite activation must also remove the timer that entry 0 has just started, or he would
  // vanish after ten seconds.
  manager.ActivarTriggerManualmente(2);  // cancels A's pending timer
  EXPECT_TRUE(log.contains("Enemigo 'Final' activado (índice 2) - Activación infinita"));
  EXPECT_FALSE(manager.hasPendingDeactivation(doctor));
  world.advance(30);
  EXPECT_TRUE(doctor.activeSelf());
  manager.DesactivarEnemigo(2);
  EXPECT_FALSE(doctor.activeSelf());
  EXPECT_TRUE(log.contains("Enemigo 'Final' desactivado manualmente"));
}

TEST_F(Zones, APausedGameHoldsThePendingDeparture) {
  manager.configuracionEnemigos = {entry("A", &zoneA, &spawnA, 4)};
  start();
  manager.ActivarTriggerManualmente(0);
  world.advance(2);
  world.time().setTimeScale(0);
  world.advance(20);
  // Twenty seconds with time stopped take nothing off the four; 2 + 1.9 s afterwards is still
  // short and 0.2 s more ends it.
  EXPECT_TRUE(doctor.activeSelf());
  world.time().setTimeScale(1);
  world.advance(1.9);
  EXPECT_TRUE(doctor.activeSelf());
  world.advance(0.2);
  EXPECT_FALSE(doctor.activeSelf());
}

TEST_F(Zones, NoTimeOfItsOwnMeansTheManagersDefault) {
  manager.tiempoActivoPredeterminado = 2.5f;
  // Zero and negative times both fall back to the manager's 2.5 s, checked just before and just
  // after it runs out.
  manager.configuracionEnemigos = {entry("Cero", nullptr, &spawnA, 0), entry("Negativo", nullptr, &spawnA, -3)};
  start();
  for (int i : {0, 1}) {
    manager.ActivarEnemigo(i);
    world.advance(2.4);
    EXPECT_TRUE(doctor.activeSelf()) << i;
    world.advance(0.2);
    EXPECT_FALSE(doctor.activeSelf()) << i;
  }
  EXPECT_EQ(log.count("Se desactivará después de 2.5 segundos"), 2);
}

TEST_F(Zones, BadEntriesAndIndicesAreReportedAndChangeNothing) {
  TriggerInfo noEnemy = entry("Vacío", &zoneB, &spawnB);
  noEnemy.enemigo = {};
  // Entry 0 has a zone but no spawn point and entry 1 a spawn point but no enemy, so each fault is
  // met alone.
  manager.configuracionEnemigos = {entry("SinPunto", &zoneA, nullptr), noEnemy};
  start();
  manager.ActivarEnemigo(5);
  manager.ActivarTriggerManualmente(-1);
  // With two entries the valid indices are 0 and 1; 2 is the first one past the end.
  manager.DesactivarEnemigo(2);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Índice de configuración fuera de rango: 5"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Índice de trigger fuera de rango: -1"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Índice de configuración fuera de rango: 2"));

  manager.ActivarEnemigo(1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Enemigo no asignado para el trigger 1"));
  // An activation that fails must not use up its zone.
  EXPECT_TRUE(zoneB.enabled());
  manager.DesactivarEnemigo(1);  // silently nothing

  // A missing spawn point is only a warning, and the activation goes ahead.
  walkTo({0, 0, 0});  // no spawn point: he appears where he stands
  EXPECT_TRUE(log.contains(LogLevel::Warning,
                           "Posición de aparición no asignada para el trigger 0. Se usará la posición actual del enemigo."));
  EXPECT_TRUE(doctor.activeSelf());
  EXPECT_EQ(doctor.transform().position(), Vec3(30, 0, 30));

  manager.DesactivarTodosEnemigos();
  // Putting away an enemy who is already gone must be harmless, and any pending timer goes with
  // the first call.
  manager.DesactivarTodosEnemigos();  // nobody left: the message still comes
  EXPECT_FALSE(doctor.activeSelf());
  EXPECT_FALSE(manager.hasPendingDeactivation(doctor));
  EXPECT_EQ(log.count("Todos los enemigos han sido desactivados"), 2);
}

TEST_F(Zones, ADoctorDestroyedWhileHisTimerRunsEndsItQuietly) {
  manager.configuracionEnemigos = {entry("A", &zoneA, &spawnA, 1)};
  start();
  manager.ActivarEnemigo(0);
  // The timer still has a second to run when its enemy disappears; it must end without touching
  // him or logging. The test does not use doctor after this.
  world.destroy(doctor);
  world.advance(2);
  EXPECT_FALSE(log.contains("Enemigo desactivado"));
}

TEST_F(Zones, TwoEntriesOnOneVolumeLeaveItBoundToTheLaterOne) {
  manager.configuracionEnemigos = {entry("Primera", &zoneA, &spawnA), entry("Segunda", &zoneA, &spawnB)};
  start();
  // The zone's object gets one listener that is bound again, not one per entry; two would activate
  // both entries on a single step inside.
  EXPECT_EQ(zoneA.object().getComponents<TriggerListener>().size(), 1u);
  walkTo({0, 0, 0});
  EXPECT_EQ(doctor.transform().position(), spawnB.transform().position());
  EXPECT_TRUE(log.contains("Enemigo 'Segunda' activado (índice 1)"));
}

}  // namespace

// An entry with an area: the enemy stays while the player is inside it, goes the moment he
// walks out whatever its time, and his zone is armed again, so his return is a new appearance.
// Without an area (the entries above) leaving changes nothing.
TEST_F(Zones, LeavingTheEntrysAreaPutsItsEnemyAwayAndArmsItsZoneAgain) {
  SceneObject& storey = world.createObject("Storey");
  storey.transform().setPosition({5, 1.5f, 0});
  auto& area = storey.addComponent<BoxCollider>();
  // Centred on x = 5, the area covers x from -2 to 12 and z from -3 to 3: it holds the zone and
  // the point (8, 0, 1) but not kAway. The spawn point at z = 4 lies outside, so it is the
  // player's place that counts, not the enemy's.
  area.size = {14, 3, 6};
  // Thirty seconds is far longer than the test, so his departure below cannot come from the timer.
  TriggerInfo info = entry("Planta", &zoneA, &spawnA, 30);
  info.area = &area;
  manager.configuracionEnemigos = {info};
  start();
  walkTo({0, 0, 0});
  ASSERT_TRUE(doctor.activeSelf());
  EXPECT_FALSE(zoneA.enabled());
  walkTo({8, 0, 1});  // still inside the area
  EXPECT_TRUE(doctor.activeSelf());
  // Moved off the spawn point so that the last position check proves he was placed there again.
  doctor.transform().setPosition({6, 0, 0});
  walkAway();
  EXPECT_FALSE(doctor.activeSelf());
  EXPECT_FALSE(manager.hasPendingDeactivation(doctor));
  EXPECT_TRUE(zoneA.enabled());
  EXPECT_TRUE(log.contains("Enemigo 'Planta' guardado: el jugador salió de su zona"));
  walkTo({0, 0, 0});
  EXPECT_TRUE(doctor.activeSelf());
  EXPECT_EQ(doctor.transform().position(), spawnA.transform().position());
  EXPECT_EQ(appearances.count, 2);
}
