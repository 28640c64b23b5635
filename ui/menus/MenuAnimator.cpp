/*
 * Drives a panel's scale, rotation, anchored position and alpha together from one eased value. The
 * resting pose is recorded at creation, and each opening or closing draws new tilts and an entry
 * side before starting its routine in the slot both share. Closing ends by deactivating the
 * object, and the next activation opens it again through onEnable.
 */
#include "ui/menus/MenuAnimator.h"

#include <cmath>

#include "engine/core/over.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/canvas_group.h"
#include "engine/ui/components/rect_transform.h"

using namespace eng;

ENG_COMPONENT(MenuAnimator) {
  t.field("menuPanel", &MenuAnimator::menuPanel);
  t.field("animationDuration", &MenuAnimator::animationDuration);
  t.field("rotationRangeX", &MenuAnimator::rotationRangeX);
  t.field("rotationRangeY", &MenuAnimator::rotationRangeY);
  t.field("rotationRangeZ", &MenuAnimator::rotationRangeZ);
  t.field("chanceOfRotationX", &MenuAnimator::chanceOfRotationX);
  t.field("chanceOfRotationY", &MenuAnimator::chanceOfRotationY);
  t.field("chanceOfRotationZ", &MenuAnimator::chanceOfRotationZ);
  t.field("usarAnimacionPosicion", &MenuAnimator::usarAnimacionPosicion);
  t.field("direccionEntrada", &MenuAnimator::direccionEntrada);
  t.field("distanciaEntrada", &MenuAnimator::distanciaEntrada);
  t.field("HandUI", &MenuAnimator::HandUI);
  t.op("PrepararDesactivacion", &MenuAnimator::PrepararDesactivacion);
}

namespace {
// Normalised linear blend along the shorter way round.
Quat blend(const Quat& from, Quat to, float t) {
  // A quaternion and its negative are the same rotation; a negative dot means the blend would
  // otherwise go the long way.
  if (glm::dot(from, to) < 0) to = -to;
  return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

// The resting pose has to be read before the first opening, which sets the scale to zero and moves
// the panel; both animations are measured from it.
void MenuAnimator::onCreate() {
  if (!menuPanel) menuPanel = getComponent<RectTransform>();
  // Every object under a canvas gets its rectangle on the interface's next pass; take it now.
  if (!menuPanel) menuPanel = &object().addComponent<RectTransform>();
  escalaOriginal = menuPanel->transform().localScale();
  rotacionOriginal = menuPanel->transform().localRotation();
  posicionOriginal = menuPanel->anchoredPosition;
  canvasGroup = menuPanel->object().getComponent<CanvasGroup>();
  if (!canvasGroup) canvasGroup = &menuPanel->object().addComponent<CanvasGroup>();
}

// The range is drawn only when the chance succeeds, so the count of numbers taken from the
// generator varies. With chance 0.7, a first draw of 0.65 tilts and 0.75 gives 0.
float MenuAnimator::drawTilt(Vec2 range, float chance) {
  const float u = random_.value();
  return u < chance ? random_.range(range.x, range.y) : 0.f;
}

void MenuAnimator::GenerarValoresAleatorios() {
  // The order of the draws, tilts first and the side after, decides what a given seed produces;
  // changing it changes the results after seedRandom.
  currentRotX = drawTilt(rotationRangeX, chanceOfRotationX);
  currentRotY = drawTilt(rotationRangeY, chanceOfRotationY);
  currentRotZ = drawTilt(rotationRangeZ, chanceOfRotationZ);
  posicionFinal = posicionOriginal;
  if (!usarAnimacionPosicion) {
    // With the slide off, both ends are the resting position, so the unconditional position writes
    // at the end of the routines do not move the panel.
    posicionInicial = posicionOriginal;
    return;
  }
  DireccionEntrada side = direccionEntrada;
  // The cast relies on the four sides holding the values 0 to 3 in DireccionEntrada.
  if (side == DireccionEntrada::Aleatorio) side = static_cast<DireccionEntrada>(random_.range(0, 4));
  Vec2 offset{0, 0};
  switch (side) {
    case DireccionEntrada::Izquierda: offset = {-distanciaEntrada, 0}; break;
    case DireccionEntrada::Derecha: offset = {distanciaEntrada, 0}; break;
    case DireccionEntrada::Arriba: offset = {0, distanciaEntrada}; break;
    case DireccionEntrada::Abajo: offset = {0, -distanciaEntrada}; break;
    case DireccionEntrada::Aleatorio: break;
  }
  // A panel resting at x 20 that enters from Izquierda over 500 starts at x -480.
  posicionInicial = posicionOriginal + offset;
}

void MenuAnimator::onEnable() {
  // Every showing of the panel opens it.
  if (!menuPanel) return;
  // A closing cut short by hiding the panel leaves this set; unless it is cleared,
  // PrepararDesactivacion would ignore the next request.
  estaAnimandoCierre = false;
  GenerarValoresAleatorios();
  animacionActual.start(AnimarApertura(), "AnimarApertura");
}

void MenuAnimator::PrepararDesactivacion() {
  // A second request during a closing is ignored, so it neither restarts the animation nor draws
  // new tilts.
  if (estaAnimandoCierre || !object().activeInHierarchy() || !menuPanel) return;
  estaAnimandoCierre = true;
  GenerarValoresAleatorios();
  animacionActual.start(AnimarCierre(), "AnimarCierre");
}

// Both animations take their first step in the frame they start, in real time: the panel is
// shown over a stopped game.
Routine MenuAnimator::AnimarApertura() {
  const Quat start = rotacionOriginal * eulerToQuat(Vec3(-currentRotX, -currentRotY, -currentRotZ));
  menuPanel->transform().setLocalScale(Vec3(0));
  menuPanel->transform().setLocalRotation(start);
  if (usarAnimacionPosicion) menuPanel->anchoredPosition = posicionInicial;
  if (canvasGroup) canvasGroup->alpha = 0;
  co_await Over(animationDuration, Clock::Real, [&](float t) {
    // At t 0.5 this is 1 - 0.125 = 0.875, so most of the movement comes early.
    const float c = 1 - std::pow(1 - t, 3.f);  // ease-out
    // The panel is checked on every step, because it can go away while the routine waits between
    // frames.
    if (!menuPanel) return;
    menuPanel->transform().setLocalScale(escalaOriginal * c);
    menuPanel->transform().setLocalRotation(blend(start, rotacionOriginal, c));
    if (usarAnimacionPosicion) menuPanel->anchoredPosition = posicionInicial + (posicionFinal - posicionInicial) * c;
    if (canvasGroup) canvasGroup->alpha = c;
  });
  if (!menuPanel) co_return;
  // The exact resting values are written, so no rounding from the last blend is left in the pose.
  menuPanel->transform().setLocalScale(escalaOriginal);
  menuPanel->transform().setLocalRotation(rotacionOriginal);
  menuPanel->anchoredPosition = posicionFinal;
  if (canvasGroup) canvasGroup->alpha = 1;
  if (OnAnimacionAperturaCompletada) OnAnimacionAperturaCompletada();
}

Routine MenuAnimator::AnimarCierre() {
  const Quat end = rotacionOriginal * eulerToQuat(Vec3(currentRotX, currentRotY, currentRotZ));
  // Closing starts from the full resting pose, so a request made during an opening first jumps the
  // panel there.
  menuPanel->transform().setLocalScale(escalaOriginal);
  menuPanel->transform().setLocalRotation(rotacionOriginal);
  menuPanel->anchoredPosition = posicionFinal;
  if (canvasGroup) canvasGroup->alpha = 1;
  co_await Over(animationDuration, Clock::Real, [&](float t) {
    // At t 0.5 this is 0.125, so the panel still has 87.5 percent of its size halfway through.
    const float c = std::pow(t, 3.f);  // ease-in
    if (!menuPanel) return;
    menuPanel->transform().setLocalScale(escalaOriginal * (1 - c));
    menuPanel->transform().setLocalRotation(blend(rotacionOriginal, end, c));
    if (usarAnimacionPosicion) menuPanel->anchoredPosition = posicionFinal + (posicionInicial - posicionFinal) * c;
    if (canvasGroup) canvasGroup->alpha = 1 - c;
  });
  if (!menuPanel) co_return;
  menuPanel->transform().setLocalScale(Vec3(0));
  menuPanel->anchoredPosition = posicionInicial;
  if (canvasGroup) canvasGroup->alpha = 0;
  // Cleared before the callback, so closing() already answers false inside it and a new closing
  // can be requested.
  estaAnimandoCierre = false;
  if (OnAnimacionCierreCompletada) OnAnimacionCierreCompletada();
  // The callback may have hidden the object already; in that case HandUI is not shown from here.
  if (object().activeInHierarchy()) {
    object().setActive(false);
    if (HandUI) HandUI->setActive(true);
  }
}
