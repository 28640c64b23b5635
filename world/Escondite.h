#pragma once
#include "engine/core/math.h"
#include "game/Usable.h"

namespace eng {
class AudioSource;
class World;
}  // namespace eng

// A place to hide: a locker, a wardrobe, the space under a bed. The hand icon over its front
// (E on a desktop) takes the player in, his eye where `vista` stands and looking as it looks,
// his walk stopped; the same again, seen from inside, lets him out where he went in (or at
// `salida`). Inside he hears himself breathe. A hunter that did not see him go in loses him.
//
// The component sits on the front's thin trigger volume, so the crosshair finds it from
// outside and, through the slats, from inside.
class Escondite : public Usable {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> vista;   // where the eye sits inside, and which way it looks
  eng::Ref<eng::SceneObject> salida;  // where he steps out; where he went in when unset
  eng::Ref<eng::AudioSource> respiracion;  // his breathing while inside, optional
  float ruido = 2;  // metres at which getting in or out is heard

  // State, plain for a saved game.
  bool ocupado = false;
  eng::Vec3 entrada{0};  // where he stood when he went in

  void Use(Reach reach) override;
  void Entrar();
  void Salir();

  // The hiding place the player is in, if any.
  static Escondite* ocupadoEn(eng::World& world);

 protected:
  void onDisable() override;

 private:
  void setPlayerFree(eng::SceneObject& player, bool free);
};
