/*
 * Plays a queue of texts on one label, then hands the level over to the player. onStart sets the
 * intro look and queues the texts; the first one queued starts a routine that waits, shows the
 * skip button, drains the queue and calls Startgame. The nested routines are awaited from that
 * one, held in startRoutine_, so stopping it halts the whole chain. Two flags, one for the initial
 * wait and one for the showing, keep a second routine from being started beside it.
 */
#include "ui/hud/TextFadeManager.h"

#include "engine/core/texts.h"
#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(TextFadeManager) {
  t.field("textoPrincipal", &TextFadeManager::textoPrincipal);
  t.field("tiempoEsperaInicial", &TextFadeManager::tiempoEsperaInicial);
  t.field("tiempoMostrarTexto", &TextFadeManager::tiempoMostrarTexto);
  t.field("tiempoFadeOut", &TextFadeManager::tiempoFadeOut);
  t.field("tiempoFadeIn", &TextFadeManager::tiempoFadeIn);
  t.field("canvasMenu", &TextFadeManager::canvasMenu);
  t.field("joystickPlayerController", &TextFadeManager::joystickPlayerController);
  t.field("touchtodesactivate", &TextFadeManager::touchtodesactivate);
  t.field("camaraIntro", &TextFadeManager::camaraIntro);
  t.field("camaraPLayer", &TextFadeManager::camaraPLayer);
  t.field("canvasIntro", &TextFadeManager::canvasIntro);
  t.field("botonSkip", &TextFadeManager::botonSkip);
  t.field("textosParaMostrar", &TextFadeManager::textosParaMostrar);
  t.op("AgregarTexto", &TextFadeManager::AgregarTexto);
  t.op("SkipearTextos", &TextFadeManager::SkipearTextos);
  t.op("Startgame", &TextFadeManager::Startgame);
}

namespace {
// Unset references are skipped, so a level may leave out scene objects it does not have.
void show(const Ref<SceneObject>& o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

void TextFadeManager::setLook(bool on) {
  if (!touchtodesactivate) return;
  if (auto* look = touchtodesactivate->getComponent<PlayerLook>()) look->girable = on;
}

void TextFadeManager::onStart() {
  // The intro camera shows the level while the player waits.
  setLook(false);
  show(camaraPLayer, false);
  show(camaraIntro, true);
  if (joystickPlayerController && canvasMenu) canvasMenu->setActive(false);
  if (!textoPrincipal) textoPrincipal = getComponent<Text>();
  if (textoPrincipal) {
    textoPrincipal->color.a = 0;
    textoPrincipal->text.clear();
  }
  show(botonSkip, false);
  for (const std::string& texto : textosParaMostrar) AgregarTexto(texto);
  // With nothing to show the player would wait behind the intro camera for ever.
  if (colaTextos.empty()) Startgame();
}

void TextFadeManager::AgregarTexto(std::string nuevoTexto) {
  if (nuevoTexto.empty()) return;
  colaTextos.push_back(std::move(nuevoTexto));
  // While either flag is set, the routine already under way will reach the new text in its loop.
  // Once both are clear, a late text starts a full new run: the initial wait, the skip button and
  // Startgame again at the end.
  if (!mostrandoTexto && !esperandoInicio) startRoutine_.start(IniciarProcesado(), "IniciarProcesado");
}

Routine TextFadeManager::IniciarProcesado() {
  esperandoInicio = true;
  co_await Seconds(tiempoEsperaInicial);
  show(botonSkip, true);
  esperandoInicio = false;
  co_await ProcesarColaTextos();
}

Routine TextFadeManager::ProcesarColaTextos() {
  mostrandoTexto = true;
  while (!colaTextos.empty()) {
    // Taken out of the queue before it is shown, so waitingTexts() does not count the text on
    // screen.
    std::string texto = std::move(colaTextos.front());
    colaTextos.pop_front();
    co_await MostrarTextoConFade(std::move(texto));
  }
  mostrandoTexto = false;
  esperandoInicio = false;
  show(botonSkip, false);
  Startgame();
}

// With the default times a text takes 0.5 + 3 + 1 = 4.5 game seconds, so two texts after the 2
// second wait bring Startgame at about 11. Without a label it returns at once, and the queue still
// drains to Startgame.
Routine TextFadeManager::MostrarTextoConFade(std::string texto) {
  if (!textoPrincipal) co_return;
  textoPrincipal->text = tr(texto);
  co_await FadeIn();
  co_await Seconds(tiempoMostrarTexto);
  co_await FadeOut();
}

// Both fades take their first step in the frame they start, so a text is never shown at
// exactly 0 or 1 before it moves.
Routine TextFadeManager::FadeIn() {
  co_await Over(tiempoFadeIn, Clock::Game, [&](float t) {
    // The label is checked at each step because the fade spans many frames and it may be gone by
    // then.
    if (textoPrincipal) textoPrincipal->color.a = t;
  });
}

Routine TextFadeManager::FadeOut() {
  co_await Over(tiempoFadeOut, Clock::Game, [&](float t) {
    if (textoPrincipal) textoPrincipal->color.a = 1 - t;
  });
}

void TextFadeManager::SkipearTextos() {
  // Stopping the start routine ends the text on screen and its fades with it.
  startRoutine_.stop();
  colaTextos.clear();
  // The stopped routine never reaches the lines that clear these flags. Left set, they would keep
  // AgregarTexto from starting another run.
  mostrandoTexto = false;
  esperandoInicio = false;
  if (textoPrincipal) {
    textoPrincipal->color.a = 0;
    textoPrincipal->text.clear();
  }
  show(botonSkip, false);
  Startgame();
}

// Reached from the end of the queue, from a skip and from a start without texts. Called by itself
// it does not stop a running queue, which goes on and calls it again when it ends.
void TextFadeManager::Startgame() {
  // The player's camera, controls and look take over.
  show(camaraPLayer, true);
  // Activating the object does not enable a camera component that was itself disabled, so that is
  // done separately.
  if (camaraPLayer)
    if (auto* camera = camaraPLayer->getComponent<Camera>()) camera->setEnabled(true);
  show(camaraIntro, false);
  if (joystickPlayerController && canvasMenu) canvasMenu->setActive(true);
  setLook(true);
  show(canvasIntro, false);
}
