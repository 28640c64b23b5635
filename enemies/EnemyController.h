#pragma once
#include <memory>

#include "engine/core/component.h"

namespace eng {
class Animation;
class AudioSource;
struct AudioClip;
}  // namespace eng
class ManagerGame;

// A patient who stands in his corner: he turns to watch the player who comes near and swings
// at him when he is within reach, hurting him once per swing at a set point of it. His clips
// are the states "Loiks_Idle" and "Loiks_Atack" of his clip animation.
class EnemyController : public eng::Component {
 public:
  // Tunable.
  std::shared_ptr<eng::AudioClip> Loiks_Atack_C;
  std::shared_ptr<eng::AudioClip> Loiks_Idle_C;
  eng::Ref<eng::SceneObject> myTransform;  // what turns; his own object
  eng::Ref<eng::SceneObject> Jugador;      // the player; found by the tag "Player" when unset
  eng::Ref<ManagerGame> managerGame;
  float momentoDanio = 0.5f;  // 0..1 of the swing

  static constexpr const char* kIdle = "Loiks_Idle";
  static constexpr const char* kAtack = "Loiks_Atack";

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  void GirarHaciaJugador();
  // His clips and sounds, or why he cannot fight (reported once).
  bool listo();

  int GirarEnemigo = 3;
  float LineaBusqueda = 2.8f;
  float LineaAtaque = 1.7f;
  bool danioAplicado = false;

  eng::Ref<eng::Animation> animation_;
  eng::Ref<eng::AudioSource> audio_;
  bool reported_ = false;
};
