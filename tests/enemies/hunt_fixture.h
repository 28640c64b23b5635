#pragma once
// A small level for the hunters: two rooms joined by a doorway with a door (x = 0, z = 0), an
// island out of reach (around x = 20), the player with his camera, the game manager, the
// shared sound-effect player and the inventory, as a level has them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/physics/character_controller.h"
#include "engine/render/components/camera.h"
#include "game/AudioPlayer.h"
#include "game/ManagerGame.h"
#include "world/Inventory.h"
#include "enemies/CameraShake.h"

namespace hunt_test {

inline const eng::Vec3 kIsland{20, 0, 0};

inline eng::NavGeometry ground() {
  eng::NavGeometry g;
  g.addBox({0, -0.1f, 0}, {16, 0.2f, 10});
  g.addBox({0, 1.5f, -3}, {1, 3, 4});  // the wall between the rooms, with a doorway at z -1..1
  g.addBox({0, 1.5f, 3}, {1, 3, 4});
  g.addGate({0, 1.1f, 0}, {1, 2.2f, 2});
  g.addBox(kIsland + eng::Vec3(0, -0.1f, 0), {4, 0.2f, 4});
  return g;
}

// Plain, so that one test can make several (one per frame rate); tests derive from it and
// from ::testing::Test.
struct Level {
  eng::LogCapture log;
  eng::World world;
  eng::CaptureBackend& capture = world.service<eng::AudioService>().install(std::make_unique<eng::CaptureBackend>());
  AudioPlayer& sfx = world.createObject("AudioSFX").addComponent<AudioPlayer>();
  Inventory& inventory = world.createObject("Inventory").addComponent<Inventory>();
  ManagerGame& manager = world.createObject("Manager").addComponent<ManagerGame>();
  eng::SceneObject& player = world.createObject("Player");
  eng::SceneObject& camera = world.createObject("PlayerCamera", &player.transform());
  CameraShake& shake = camera.addComponent<CameraShake>();

  Level() {
    eng::NavMeshSettings s;
    s.cellSize = 0.1f;
    s.agentRadius = 0.3f;
    EXPECT_TRUE(world.service<eng::Navigation>().buildMesh(ground(), s));
    for (int i = 0; i < 18; ++i) {
      auto clip = std::make_shared<eng::AudioClip>();
      clip->name = "sfx" + std::to_string(i);
      clip->samples.assign(clip->sampleRate, 0.f);
      sfx.audioClips.push_back(clip);
    }
    manager.audioPlayer = &sfx;
    manager.inventory = &inventory;
    player.setTag("Player");
    player.addComponent<eng::CharacterController>().height = 1.8f;
    placePlayer({-5, 0, 3});
    camera.transform().setLocalPosition({0, 1.6f, 0});
    camera.addComponent<eng::Camera>();
  }

  void placePlayer(const eng::Vec3& at) { player.transform().setPosition(at); }
  bool gameOverStarted() const { return inventory.dead; }
};

}  // namespace hunt_test
