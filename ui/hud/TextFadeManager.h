#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "game/PlayerControls.h"

namespace eng {
class Text;
}

// A level's opening: its texts fade in and out one after another on one label over the intro
// camera, then the player gets the camera, the controls and the look. The skip button ends it at
// once. Texts wait in a queue, so more can be added while it runs.
class TextFadeManager : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Text> textoPrincipal;  // the label on this object when not set
  float tiempoEsperaInicial = 2;       // game seconds before the first text
  float tiempoMostrarTexto = 3;
  float tiempoFadeOut = 1;
  float tiempoFadeIn = 0.5f;
  eng::Ref<eng::SceneObject> canvasMenu;
  // The movement controller of touch levels; the controls canvas is switched only when it is set.
  // Any component of the player's controller object will do until the controller's own type lands.
  eng::Ref<PlayerWalk> joystickPlayerController;
  eng::Ref<eng::SceneObject> touchtodesactivate;
  eng::Ref<eng::SceneObject> camaraIntro;
  eng::Ref<eng::SceneObject> camaraPLayer;
  eng::Ref<eng::SceneObject> canvasIntro;
  eng::Ref<eng::SceneObject> botonSkip;
  std::vector<std::string> textosParaMostrar;

  void AgregarTexto(std::string nuevoTexto);
  void SkipearTextos();
  void Startgame();

  // For tests.
  size_t waitingTexts() const { return colaTextos.size(); }

 protected:
  void onStart() override;

 private:
  eng::Routine IniciarProcesado();
  eng::Routine ProcesarColaTextos();
  eng::Routine MostrarTextoConFade(std::string texto);
  eng::Routine FadeIn();
  eng::Routine FadeOut();
  void setLook(bool on);

  std::deque<std::string> colaTextos;
  bool mostrandoTexto = false;
  bool esperandoInicio = false;
  eng::RoutineSlot startRoutine_{*this};
};
