#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "engine/core/math.h"
#include "engine/core/routine_scope.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/scene_template.h"
#include "enemies/Sentidos.h"

namespace eng {
class Animation;
class AnimationClip;
class AudioSource;
class Collider;
class NavMeshAgent;
struct AudioClip;
}  // namespace eng
class CameraShake;
class DoorController;
class Inventory;
class ManagerGame;

// The hammer patient: hunts the player over the navigation mesh, brings his hammer down when
// the player is in reach, opens the closed doors between them, falls asleep on his feet now and
// then, frees himself when stuck and sometimes teleports.
//
// Who owns which routine:
// - the current state (`estadoRutinas_`): the attack's waits (RealizarAtaque) and the fall into
//   sleep (Dormir). Every change of state clears this scope, so a state's waits end with it.
// - the enemy itself (`busquedaPuerta_`, `teletransporte_`): the door search and the teleport.
//   Both outlive state changes, since the per-frame step moves the state on (to walk, to an
//   attack) while they run.
// All of them end when the component is disabled or destroyed; the guards they hold (attacking,
// searching, teleporting) are let go with them, so an enemy switched off mid-blow is not frozen
// when switched on again.
class IA_Celder : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> target;
  eng::Ref<eng::Animation> enemyAnimation;
  eng::Ref<CameraShake> cameraShake;
  eng::Ref<ManagerGame> managerGame;
  float velocidadAnimacionCaminar = 1;
  eng::Ref<Inventory> inventory;
  std::shared_ptr<eng::AnimationClip> idleAnimation, walkAnimation, attackAnimation, sleepAnimation;
  eng::Ref<eng::AudioSource> audioSourcePasos, audioSourceAtaque;
  std::shared_ptr<eng::AudioClip> sonidoPasos, sonidoAtaque, sonidoDormir, sonidoDespertar;
  float velocidadEnemigo = 3.5f;
  float rangoDeAtaque = 2;
  float tiempoEntreAtaques = 2;
  eng::Ref<eng::SceneObject> cabezaMartillo;
  float radioImpacto = 3;
  std::vector<std::string> layersObjetivo;  // layer names; empty: every layer
  std::string tagJugador = "Player";
  eng::SceneTemplate efectoImpacto;
  float radioVagabundeo = 15;
  float tiempoMinVagabundeo = 3;
  float tiempoMaxVagabundeo = 7;
  float tiempoMaxEstancado = 3;
  float distanciaMinimaCambio = 0.2f;
  float radioBusquedaPuertas = 15;
  float tiempoSinPathParaBuscarPuerta = 5;
  float tiempoMinDespierto = 20;
  float tiempoMaxDespierto = 45;
  float tiempoMinDormido = 5;
  float tiempoMaxDormido = 15;
  bool usarTeletransporte = true;
  float probabilidadTeletransporte = 0.4f;
  float distanciaTeletransporteMax = 20;
  float tiempoEntreTeletransportes = 15;
  float distanciaTeletransporteMinJugador = 8;
  eng::SceneTemplate efectoTeletransporte;
  // Beyond his own ways, each off by default: kept to the storey he appears on (his wander
  // points and teleports on it, a player elsewhere out of his mind); hunting by what he
  // perceives (see Sentidos), losing a player who hid unseen.
  bool soloSuPlanta = false;
  Sentidos sentidos;

  // What a test or a debug view can read.
  const std::string& estado() const { return estadoActual; }
  bool attacking() const { return atacando; }
  bool sleeping() const { return estaDurmiendo; }
  bool searchingDoor() const { return buscandoPuerta; }
  bool wandering() const { return estaVagabundeando; }
  bool teleporting() const { return !puedeRealizarTeletransporte; }
  eng::SceneObject* chosenDoor() const { return puertaObjetivo.get(); }
  float secondsWithoutPath() const { return tiempoSinPath; }
  float nextSleepAt() const { return tiempoHastaProximoSueño; }

 protected:
  void onStart() override;
  void onFrame() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void CambiarEstado(const std::string& nuevoEstado);
  void EntrarEstado(const char* nuevoEstado, eng::Routine rutina, const char* nombre);
  void InicializarProximoSueño();
  void InicializarTiempoDespertar();
  void Despertar(bool despertarPorJugador);
  void BuscarNuevoPuntoVagabundeo();
  void ComprobarEstancamiento();
  void LiberarEnemigo();
  eng::Vec3 EncontrarPuntoTeletransporteValido();
  void GolpearSuelo();
  eng::Routine Dormir();
  eng::Routine BuscarYAbrirPuerta();
  eng::Routine RealizarAtaque();
  eng::Routine TeletransportarEnemigo();

  bool playerReachable();
  bool enSuPlanta(const eng::Vec3& p) const;
  // Where he hunts: the player, or where he last perceived him; nothing when he has lost him.
  std::optional<eng::Vec3> presa();
  bool reachable(const eng::Vec3& point);
  bool reachesDoor(const DoorController& door);
  // How near a door the walkable ground before it lies: half a doorway's depth and the agent's
  // clearance, with room to spare.
  static constexpr float kAlLadoDeLaPuerta = 1.5f;
  void playClip(const std::shared_ptr<eng::AnimationClip>& clip, float speed = 1);
  void stopFootsteps();
  void clone(const eng::SceneTemplate& effect, const eng::Vec3& at);
  void endDoorSearch(bool wander);
  float now() const;

  eng::Ref<eng::NavMeshAgent> agent;
  std::string estadoActual = "idle";
  bool atacando = false;
  float ultimoAtaque = 0;
  float tiempoProximoVagabundeo = 0;
  bool estaVagabundeando = false;
  eng::Vec3 ultimaPosicion{0};
  float tiempoEstancado = 0;
  float tiempoSinPath = 0;
  bool buscandoPuerta = false;
  eng::Ref<eng::SceneObject> puertaObjetivo;
  eng::Ref<DoorController> controlador;
  float tiempoHastaProximoSueño = 0;
  float tiempoHastaDespertar = 0;
  bool estaDurmiendo = false;
  float ultimoTeletransporte = 0;
  bool puedeRealizarTeletransporte = true;
  bool fueraDeMallaAvisado_ = false;
  float alturaPlanta_ = 0;  // his storey: where he was when switched on
  eng::LayerMask capaPuertas = 0;
  eng::LayerMask capasGolpe_ = ~0u;
  eng::NavPath pathDirecto;  // reused by every path test, so the hunt allocates nothing per frame
  // The blow's and the door search's lists, kept between uses for the same reason.
  struct PuertaCandidata {
    eng::Ref<DoorController> door;
    float score;
  };
  std::vector<eng::Collider*> golpeados_, puertasCerca_;
  std::vector<PuertaCandidata> candidatas_;

  eng::RoutineScope estadoRutinas_{*this};
  eng::RoutineSlot busquedaPuerta_{*this};
  eng::RoutineSlot teletransporte_{*this};
};
