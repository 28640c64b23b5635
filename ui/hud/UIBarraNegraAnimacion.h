#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine_scope.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// The HUD's message bar: a black bar fades in, the message fades in over it, stays, and both
// fade out again. Real time throughout, so messages play while the game is paused. A new message
// always cuts off the one on screen.
class UIBarraNegraAnimacion : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Image> barraNegra;
  eng::Ref<eng::Text> textoMensaje;
  float tiempoAparecer = 1;     // the bar's fade-in; the text takes half of it
  float tiempoMostrar = 3;      // the text fully shown
  float tiempoDesaparecer = 1;  // the bar's fade-out; the text takes half of it
  float retardoTexto = 0.3f;    // between the bar being in and the text starting
  std::string mensaje = "Tu mensaje aquí";

  void MostrarBarraConMensaje(std::string nuevoMensaje);
  // Replays whatever the label shows.
  void MostrarBarraConMensaje();

  bool showing() const { return static_cast<bool>(animacionCorutina); }

 protected:
  void onStart() override;

 private:
  void DetenerAnimacionActual();
  void ReiniciarElementos();
  eng::Routine AnimarBarraYTexto();
  // `elemento` is an image or a label.
  eng::Routine AnimarTransparencia(eng::Ref<eng::Component> elemento, float inicio, float fin, float duracion);
  // Starts one fade of the running sequence, kept so that a new message can stop it.
  eng::RoutineHandle startFade(eng::Component* elemento, float inicio, float fin, float duracion);

  eng::RoutineSlot animacionCorutina{*this};
  eng::RoutineScope corutinasActivas{*this};  // the fades the running sequence started
  eng::Color colorOriginalBarra;
  float alphaOriginalBarra = 1;
};
