// The asylum's enemies all hunting at once in the first floor's hall: the doctor, the hammer
// patient, the specter, two spiders and the melee patient around the player, who keeps moving. Each frame is the
// world's whole step (their thinking, their paths, their controllers, their clips and the head
// tracking); the same world without them is measured too, so their share can be read off.
#include <benchmark/benchmark.h>

#include "counted_allocations.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_geometry_source.h"
#include "engine/nav/navigation.h"
#include "engine/level/level_map.h"
#include "engine/scene/scene_loader.h"
#include "game/ManagerGame.h"

using namespace eng;

namespace {

// Nobody dies here: the player's health is out of reach and neither the specter nor the doctor
// ever gets his kill.
const char* kBase = R"([
  {"name": "Level", "components": [{"type": "LevelGeometry", "map": "level_1"}]},
  {"name": "AudioSFX", "components": [{"type": "AudioPlayer"}]},
  {"name": "Inventory", "components": [{"type": "Inventory"}]},
  {"name": "Manager", "components": [{"type": "ManagerGame", "inventory": "Inventory"}]},
  {"name": "Player", "tag": "Player", "position": [30, 0, 10], "components": [
    {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0]}],
   "children": [{"name": "PlayerCamera", "position": [0, 1.6, 0], "components": [{"type": "CameraShake"}]}]})";

const char* kEnemies = R"(,
  {"name": "Doctor", "position": [22, 0, 10], "components": [
    {"type": "NavMeshAgent", "radius": 0.3}, {"type": "SkinnedMeshRenderer", "model": "doctor"},
    {"type": "Animation", "clips": ["doctor/idle", "doctor/walk"]},
    {"type": "IA_DRMorvane", "tiempoQuietoInicial": 0.5, "animacionIdle": "idle", "animacionWalk": "walk",
     "managergame": "Manager", "audioplayer": "AudioSFX", "tiempoParaMatar": 1000000000}]},
  {"name": "Celder", "position": [20, 0, 9.5], "components": [
    {"type": "NavMeshAgent", "radius": 0.3, "height": 1.95}, {"type": "SkinnedMeshRenderer", "model": "celder"},
    {"type": "Animation", "clips": ["celder/idle", "celder/walk", "celder/attack", "celder/sleep"], "playAutomatically": false},
    {"type": "CapsuleCollider", "center": [0, 0.98, 0], "radius": 0.35, "height": 1.95},
    {"type": "IA_Celder", "cameraShake": "Player/PlayerCamera", "managerGame": "Manager", "inventory": "Inventory",
     "idleAnimation": "celder/idle", "walkAnimation": "celder/walk", "attackAnimation": "celder/attack",
     "sleepAnimation": "celder/sleep", "audioSourcePasos": "Celder/Steps", "audioSourceAtaque": "Celder/Blow",
     "sonidoPasos": "hammer/steps", "sonidoAtaque": "hammer/blow", "sonidoDormir": "hammer/sleep", "sonidoDespertar": "hammer/wake"}],
   "children": [
    {"name": "Steps", "components": [{"type": "AudioSource", "loop": true, "spatialBlend": 1, "playOnAwake": false}]},
    {"name": "Blow", "position": [0, 1, 0.6], "components": [{"type": "AudioSource", "spatialBlend": 1, "playOnAwake": false}]}]},
  {"name": "Espectra", "position": [40, 0, 10], "components": [
    {"type": "SkinnedMeshRenderer", "model": "espectra"},
    {"type": "Animation", "clips": ["espectra/idle", "espectra/walk", "espectra/wake"]},
    {"type": "NavMeshAgent", "radius": 0.3},
    {"type": "EspectraAI", "audioplayer": "AudioSFX", "inventory": "Inventory", "managergame": "Manager",
     "playerCamera": "Player/PlayerCamera", "idleAnimation": "espectra/idle", "walkAnimation": "espectra/walk",
     "wakeUpAnimation": "espectra/wake", "timeToScreamer": 1000000000}]},
  {"name": "Loiks", "position": [31.5, 0, 11], "rotation": [0, 180, 0], "components": [
    {"type": "SkinnedMeshRenderer", "model": "loiks"}, {"type": "Animation", "clips": ["loiks/Loiks_Idle", "loiks/Loiks_Atack"], "playAutomatically": false},
    {"type": "AudioSource", "spatialBlend": 1, "playOnAwake": false},
    {"type": "EnemyController", "Loiks_Atack_C": "melee/attack", "Loiks_Idle_C": "melee/idle", "managerGame": "Manager"},
    {"type": "EnemyHeadLookAt", "headPath": "Hips/Spine/Neck/Head"}]})";

std::string spider(int n, float x) {
  return R"(,
  {"name": "Spider)" + std::to_string(n) + R"(", "position": [)" + std::to_string(x) + R"(, 0.35, 10], "components": [
    {"type": "CharacterController", "height": 0.7, "radius": 0.35}, {"type": "SkinnedMeshRenderer", "model": "spider"},
    {"type": "Animation", "playAutomatically": false},
    {"type": "SpiderEnemyAI", "managerGame": "Manager", "inventory": "Inventory", "startOnCeiling": false,
     "idleAnimation": "spider/spider_idle", "walkAnimation": "spider/spider_walk", "attackAnimation": "spider/spider_bite",
     "jumpAnimation": "spider/spider_jump", "idleSound": "spider/hiss", "walkSound": "spider/steps",
     "attackSound": "spider/bite", "jumpSound": "spider/jump", "obstacleLayer": ["Default"]}]})";
}

struct Hall {
  static constexpr int kHealth = 1000000000;
  World world;
  SceneObject* player = nullptr;
  ManagerGame* manager = nullptr;
  int healthBefore = 0;
  explicit Hall(bool withEnemies) {
    log::setEnabled(false);
    world.service<AudioService>().install(std::make_unique<CaptureBackend>()).setRecording(false);
    LevelMapError mapError;
    NavGeometry geometry;
    addLevelMap(geometry, *sharedLevelMap("level_1", mapError));
    NavMeshSettings settings;
    settings.cellSize = 0.1f;
    settings.agentRadius = 0.3f;
    world.service<Navigation>().buildMesh(geometry, settings);
    std::string text = std::string(R"({"objects": )") + kBase;
    if (withEnemies) text += kEnemies + spider(1, 25) + spider(2, 35);
    text += "]}";
    std::string error;
    buildScene(world, parseSceneText(text, "hall.json", error));
    player = world.find("Player");
    world.step(1.0 / 60);
    manager = world.find("Manager")->getComponent<ManagerGame>();
    manager->vida = kHealth;  // set at the level's start; raised here so that nobody dies
    world.advance(4);         // everyone awake and on the hunt
    healthBefore = manager->vida;
  }
  // The player paces a small circle, so that the enemies keep re-aiming and re-pathing.
  void frame(int i) {
    const float a = 0.02f * float(i);
    player->transform().setPosition({30 + 1.5f * std::cos(a), 0, 10 + 0.8f * std::sin(a)});
    world.step(1.0 / 60);
  }
};

void measure(benchmark::State& state, bool withEnemies) {
  Hall hall(withEnemies);
  std::vector<double> ms;
  ms.reserve(1 << 20);
  int i = 0;
  const int64_t before = gAllocations.load();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    hall.frame(i++);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const int64_t allocations = gAllocations.load() - before;
  // Proof that they were hunting: the blows that landed while measured.
  state.counters["health_lost"] = double(hall.healthBefore - hall.manager->vida);
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  state.counters["mean_ms"] = sum / double(ms.size());
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
  // The results vector grows now and then; its own few allocations are left out.
  state.counters["allocations_per_frame"] = double(std::max<int64_t>(0, allocations - 64)) / double(ms.size());
}

void BM_HallWithoutEnemies(benchmark::State& state) { measure(state, false); }
void BM_HallWithAllEnemiesHunting(benchmark::State& state) { measure(state, true); }
BENCHMARK(BM_HallWithoutEnemies)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_HallWithAllEnemiesHunting)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
