/*
 * Plays a timed sequence of fades on a bar and its label, one sequence at a time. Both ways of
 * showing a message first stop what is running and hide the two elements, then start the sequence,
 * which awaits each fade before going on. The sequence sits in one holder and its fades in
 * another, so a cut-off has to stop both. onStart must come first, because it saves the bar colour
 * that the reset and the fades use.
 */
#include "ui/hud/UIBarraNegraAnimacion.h"

#include <cmath>

#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(UIBarraNegraAnimacion) {
  t.field("barraNegra", &UIBarraNegraAnimacion::barraNegra);
  t.field("textoMensaje", &UIBarraNegraAnimacion::textoMensaje);
  t.field("tiempoAparecer", &UIBarraNegraAnimacion::tiempoAparecer);
  t.field("tiempoMostrar", &UIBarraNegraAnimacion::tiempoMostrar);
  t.field("tiempoDesaparecer", &UIBarraNegraAnimacion::tiempoDesaparecer);
  t.field("retardoTexto", &UIBarraNegraAnimacion::retardoTexto);
  t.field("mensaje", &UIBarraNegraAnimacion::mensaje);
  // The cast picks the overload that takes a string; the bare name would be ambiguous between the
  // two.
  t.op("MostrarBarraConMensaje", static_cast<void (UIBarraNegraAnimacion::*)(std::string)>(&UIBarraNegraAnimacion::MostrarBarraConMensaje));
}

void UIBarraNegraAnimacion::onStart() {
  // The bar's designed colour is what "fully shown" means; it starts hidden.
  if (barraNegra) {
    colorOriginalBarra = barraNegra->color;
    alphaOriginalBarra = colorOriginalBarra.a;
    barraNegra->color.a = 0;
  }
  if (textoMensaje) {
    textoMensaje->color.a = 0;
    textoMensaje->text = mensaje;
  }
}

void UIBarraNegraAnimacion::MostrarBarraConMensaje(std::string nuevoMensaje) {
  // Without a label the new message is not stored, but the bar still plays.
  if (textoMensaje) {
    mensaje = std::move(nuevoMensaje);
    textoMensaje->text = mensaje;
  }
  DetenerAnimacionActual();
  animacionCorutina.start(AnimarBarraYTexto(), "AnimarBarraYTexto");
}

void UIBarraNegraAnimacion::MostrarBarraConMensaje() {
  DetenerAnimacionActual();
  animacionCorutina.start(AnimarBarraYTexto(), "AnimarBarraYTexto");
}

// The sequence is stopped first so that it cannot start another fade, and the reset comes last so
// that no running fade overwrites the hidden state.
void UIBarraNegraAnimacion::DetenerAnimacionActual() {
  animacionCorutina.stop();
  corutinasActivas.clear();
  ReiniciarElementos();
}

void UIBarraNegraAnimacion::ReiniciarElementos() {
  if (barraNegra) barraNegra->color = Color(colorOriginalBarra.r, colorOriginalBarra.g, colorOriginalBarra.b, 0);
  if (textoMensaje) textoMensaje->color.a = 0;
}

RoutineHandle UIBarraNegraAnimacion::startFade(Component* elemento, float inicio, float fin, float duracion) {
  return corutinasActivas.start(AnimarTransparencia(elemento, inicio, fin, duracion), "AnimarTransparencia");
}

// With the default times this lasts about 1 + 0.3 + 0.5 + 3 + 0.5 + 1 = 6.3 real seconds. Without
// a label the two text fades drop out but the waits remain, leaving 5.3.
Routine UIBarraNegraAnimacion::AnimarBarraYTexto() {
  // The bar comes in.
  co_await startFade(barraNegra.get(), 0, alphaOriginalBarra, tiempoAparecer);
  co_await RealSeconds(retardoTexto);
  // The text comes in, always to full opacity.
  if (textoMensaje) co_await startFade(textoMensaje.get(), 0, 1, tiempoAparecer * 0.5f);
  co_await RealSeconds(tiempoMostrar);
  if (textoMensaje) co_await startFade(textoMensaje.get(), 1, 0, tiempoDesaparecer * 0.5f);
  co_await startFade(barraNegra.get(), alphaOriginalBarra, 0, tiempoDesaparecer);
  // Every fade has ended; the sequence ends with this step.
  corutinasActivas.clear();
}

Routine UIBarraNegraAnimacion::AnimarTransparencia(Ref<Component> elemento, float inicio, float fin, float duracion) {
  // Looked up again at each use, as the element may vanish during the fade. The cast gives null
  // for a missing element and for one that is not a UiGraphic.
  auto graphic = [&]() { return dynamic_cast<UiGraphic*>(elemento.get()); };
  if (!graphic()) co_return;
  // Only the alpha moves; the rest of the colour stays as it is now.
  Color color = graphic()->color;
  color.a = inicio;
  graphic()->color = color;
  // The first step lands in the frame the fade starts.
  co_await Over(duracion, Clock::Real, [&](float t) {
    // For a bar designed at alpha 0.8 and fading out, t = 0.25 gives 0.8 - 0.8 * 0.25 = 0.6.
    color.a = std::lerp(inicio, fin, t);
    // The whole saved colour is written back, so a tint set from elsewhere during the fade is lost
    // at the next step.
    if (UiGraphic* g = graphic()) g->color = color;
  });
}
