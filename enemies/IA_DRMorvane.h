#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"
#include "enemies/Sentidos.h"

namespace eng {
class Animation;
class Camera;
class NavMeshAgent;
}  // namespace eng
class AudioPlayer;
class ManagerGame;

// Dr. Morvane. Each time his object is switched on (by his activation zones) he stands still
// and drags the player's body and camera round to face him, then hunts the player along the
// navigation mesh, wandering about where he was created whenever no complete path leads to the
// player. A player who stays within `distanciaMuerte` of him for `tiempoParaMatar` seconds
// without a break dies: the game over of the doctor, his kill sound, and the camera held on
// his face.
//
// Routines: the wait before the chase belongs to the component, so switching the doctor off
// ends it and the next appearance starts over; the camera turn after the kill too. The game
// over runs on the game manager, so it outlives him.
class IA_DRMorvane : public eng::Component {
 public:
  // Tunable.
  float tiempoQuietoInicial = 3;
  float velocidadMovimiento = 3;
  float distanciaParada = 1.5f;
  float rangoWandering = 10;
  float tiempoEntreWandering = 3;
  float velocidadGiroJugador = 5;
  float duracionGiroForzado = 1.5f;
  bool aplicarGiroForzado = true;
  float alturaOffsetCara = 1.7f;
  std::string animacionIdle = "idle";
  std::string animacionWalk = "walk";
  eng::Ref<eng::SceneObject> jugador;
  float distanciaMuerte = 2;
  float velocidadGiroMuerte = 3;
  float tiempoParaMatar = 0.7f;
  eng::Ref<ManagerGame> managergame;
  eng::Ref<AudioPlayer> audioplayer;
  // Beyond his own ways, each off by default: every appearance a fresh one (his proximity
  // timer and his wander centre start again where he appears); kept to the storey he appears
  // on; hunting by what he perceives (see Sentidos), losing a player who hid unseen.
  bool aparicionNueva = false;
  bool soloSuPlanta = false;
  Sentidos sentidos;

  void ResetearTimer();
  float ObtenerTiempoRestante() const;

  // What a test or a debug view can read.
  bool pullActive() const { return giroForzadoActivo; }
  bool timerRunning() const { return estaCerca; }
  bool wandering() const { return estaWandering; }
  bool playerKilled() const { return jugadorMuerto; }

 protected:
  void onCreate() override;
  void onEnable() override;
  void onFrame() override;

 private:
  void BuscarJugador();
  eng::Routine EsperarYPerseguir();
  void VerificarProximidadJugador(float distancia);
  void AplicarEfectoAtraccion();
  void BuscarPuntoAleatorio();
  void BuscarPuntoAleatorio(const eng::Vec3& centro, float rango);
  bool enSuPlanta(const eng::Vec3& p) const;
  void DeadPlayer();
  eng::Routine GirarCamaraHaciaEnemigo();
  eng::Camera* firstCameraOf(eng::SceneObject* o) const;
  void crossFade(const std::string& clip);
  void turnCameraTowards(const eng::Vec3& point, float fraction);

  eng::Ref<eng::NavMeshAgent> agente;
  eng::Ref<eng::Animation> anim;
  eng::Ref<eng::Camera> camaraJugador;
  float tiempoEmpezoCerca = -1;
  bool estaCerca = false;
  bool estaMoviendose = false;
  bool estaWandering = false;
  float tiempoUltimoWandering = 0;
  eng::Vec3 posicionInicial{0};
  bool giroForzadoActivo = false;
  float tiempoInicioGiro = 0;
  bool jugadorMuerto = false;
  bool fueraDeMallaAvisado_ = false;
  eng::NavPath path_;  // kept between frames so the chase allocates nothing once running
};
