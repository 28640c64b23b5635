#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
struct AudioClip;
}  // namespace eng

// A small scare that happens once, as the player walks into its trigger volume: something
// rolls across (a gurney, a wheelchair), a door swings shut, a lamp dies, a sound is heard
// there. Any of them may be left unset.
class MomentoUnaVez : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> mover;           // what rolls
  eng::Vec3 desplazamiento{0};                // how far, in world space
  float duracion = 1;                         // seconds of game time it takes
  eng::Ref<eng::SceneObject> puertaQueSeCierra;  // a door with a DoorController, swung shut if open
  eng::Ref<eng::SceneObject> luzQueMuere;     // switched off for good
  std::shared_ptr<eng::AudioClip> sonido;     // heard where it happens

  // State, plain for a saved game.
  bool hecho = false;

 protected:
  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  eng::Routine Rodar();
};
