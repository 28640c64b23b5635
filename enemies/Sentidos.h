#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class R>
class RecordBuilder;
}  // namespace eng

// What a hunter perceives of the player, when he hunts by his senses rather than always
// knowing where the player is: he sees him in a cone ahead, as far as the walls and shut doors
// let him; he hears what the player does (steps as loud as he goes fast, doors, items, kits),
// half as far through a wall; and he pursues the last place he saw or heard him for
// `memoria` seconds, then searches there a while. A player who hides while the hunter is not
// looking is lost to him; one seen going in is not.
//
// With `usar` off (the default) the hunter keeps his own way of always knowing.
struct Sentidos {
  // Tunable.
  bool usar = false;
  float anguloVision = 120;    // degrees, the whole cone
  float distanciaVision = 18;  // metres
  float alturaOjos = 1.6f;     // above his feet
  float oido = 1;              // times the reach of each sound
  float memoria = 5;           // seconds a perceived position is pursued
  float tiempoBusqueda = 8;    // seconds he searches about where he lost him
  static void describe(eng::RecordBuilder<Sentidos>& r);

  // State, plain for a saved game.
  bool viendo = false;          // he sees the player this frame
  bool consciente = false;      // he pursues a position perceived within `memoria`
  eng::Vec3 ultimaPosicion{0};  // where he last saw or heard him
  double ultimaPercepcion = -1e9;
  double ultimaVista = -1e9;
  uint64_t ultimaEscucha = 0;   // the sounds up to this one are already heard
  bool vioEsconderse = false;   // he saw the player go into the hiding place he is in
  bool estabaEscondido = false;

  // One look and listen, from `cazador` towards the player; `alcanzable` false when the player
  // is where this hunter does not go (another storey). Returns `consciente`.
  bool percibir(eng::Component& cazador, eng::SceneObject& jugador, bool alcanzable = true);
  // Lost him a moment ago: searches about `ultimaPosicion`.
  bool buscando(double now) const { return !consciente && now - ultimaPercepcion <= memoria + tiempoBusqueda; }
  // Whether a kill or a pull that goes by distance may reach the player now: not while he
  // hides unseen from this hunter.
  bool alcanzaAlJugador(eng::World& world) const;
  // A fresh appearance: nothing perceived yet.
  void olvidar();
};

// Whether the player is in a hiding place.
bool jugadorEscondido(eng::World& world);
