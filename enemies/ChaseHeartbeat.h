#pragma once
#include <memory>

#include "engine/core/component.h"

namespace eng {
class AudioSource;
struct AudioClip;
}  // namespace eng
class SimpleECG;

// What the player feels while he is hunted: a sting when a hunter becomes aware of him, his
// heartbeat loud and quick while any is, and the heart monitor racing with it; calm again
// when they have lost him. It watches the hunters that hunt by their senses.
class ChaseHeartbeat : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::AudioSource> latido;         // the heartbeat loop, on the player
  eng::Ref<eng::AudioSource> fuenteSting;    // plays the sting
  std::shared_ptr<eng::AudioClip> sting;
  eng::Ref<SimpleECG> monitor;               // the heart monitor, optional
  float pulsoCalma = 80;                     // beats a minute when nobody hunts him
  float pulsoCaza = 150;                     // when hunted
  float segundosSubida = 2;                  // how fast the pulse follows

  // State, plain for a saved game.
  bool cazado = false;  // a hunter is aware of him
  float pulso = 80;

  // Whether any hunter that hunts by his senses is aware of the player now.
  static bool anyHunterAware(eng::World& world);

 protected:
  void onStart() override;
  void onFrame() override;
};
