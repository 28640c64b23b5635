/*
 * Drives a panel's colour and a text's visibility and scale through a chain of routines: the
 * opening fade hands over to the timer, which waits, darkens the panel, then shows the text and
 * starts its zoom. ReiniciarTemporizador cuts the phase under way and re-enters the chain at the
 * wait, without the opening fade. Panel and text may each be unset, since the small setters skip
 * an empty reference.
 */
#include "effects/TemporizadorOscurecimiento.h"

#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(TemporizadorOscurecimiento) {
  t.field("tiempoEspera", &TemporizadorOscurecimiento::tiempoEspera);
  t.field("tiempoFade", &TemporizadorOscurecimiento::tiempoFade);
  t.field("tiempoZoom", &TemporizadorOscurecimiento::tiempoZoom);
  t.field("tiempoApertura", &TemporizadorOscurecimiento::tiempoApertura);
  t.field("panelOscuro", &TemporizadorOscurecimiento::panelOscuro);
  t.field("textoFinal", &TemporizadorOscurecimiento::textoFinal);
  t.op("ReiniciarTemporizador", &TemporizadorOscurecimiento::ReiniciarTemporizador);
}

namespace {
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kClear{0, 0, 0, 0};
}  // namespace

void TemporizadorOscurecimiento::setPanel(const Color& c) {
  if (panelOscuro) panelOscuro->color = c;
}

void TemporizadorOscurecimiento::showText(bool shown) {
  if (textoFinal) textoFinal->object().setActive(shown);
}

void TemporizadorOscurecimiento::setTextScale(float s) {
  if (textoFinal) textoFinal->transform().setLocalScale(Vec3(s));
}

void TemporizadorOscurecimiento::onStart() {
  setPanel(kBlack);
  showText(false);
  startRoutine(EfectoApertura(), "EfectoApertura");
}

Routine TemporizadorOscurecimiento::EfectoApertura() {
  co_await FadeApertura();
  startRoutine(Temporizador(), "Temporizador");
}

Routine TemporizadorOscurecimiento::FadeApertura() {
  co_await Over(tiempoApertura, Clock::Game, [&](float t) { setPanel(Color::lerp(kBlack, kClear, t)); });
  // Sets the end colour outright, so the phase does not depend on the last t that Over passes.
  setPanel(kClear);
}

Routine TemporizadorOscurecimiento::Temporizador() {
  co_await Seconds(tiempoEspera);
  co_await Oscurecer();
  showText(true);
  startRoutine(ZoomTexto(), "ZoomTexto");
}

Routine TemporizadorOscurecimiento::Oscurecer() {
  // Starts from the panel's present colour, so a panel that is already partly dark darkens without
  // a jump.
  const Color from = panelOscuro ? panelOscuro->color : kClear;
  co_await Over(tiempoFade, Clock::Game, [&](float t) { setPanel(Color::lerp(from, kBlack, t)); });
  setPanel(kBlack);
}

Routine TemporizadorOscurecimiento::ZoomTexto() {
  setTextScale(0);
  // A cubic ease-out, quick at first and slow at the end: at t = 0.5 the scale is already 1 -
  // 0.125 = 0.875.
  co_await Over(tiempoZoom, Clock::Game, [&](float t) { setTextScale(1 - (1 - t) * (1 - t) * (1 - t)); });
  setTextScale(1);
}

void TemporizadorOscurecimiento::ReiniciarTemporizador() {
  // Comes first, so no earlier phase goes on writing the panel or the text beside the new timer.
  stopAllRoutines();
  setPanel(kClear);
  showText(false);
  // Undoes a zoom cut midway, which would leave the text at a partial scale.
  setTextScale(1);
  startRoutine(Temporizador(), "Temporizador");
}
