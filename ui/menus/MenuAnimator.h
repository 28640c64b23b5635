#pragma once
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine_scope.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace eng {
class RectTransform;
class CanvasGroup;
}  // namespace eng

enum class DireccionEntrada { Izquierda = 0, Derecha = 1, Arriba = 2, Abajo = 3, Aleatorio = 4 };

// Animates the pause panel in whenever it is shown (grow, fade in, untilt, slide in) and out on
// request, then hides it and brings back the hand interface. Real time, since the panel is up
// while the game is stopped.
class MenuAnimator : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::RectTransform> menuPanel;  // this object's own rectangle when not set
  float animationDuration = 0.5f;          // real seconds
  eng::Vec2 rotationRangeX{-5, 5};
  eng::Vec2 rotationRangeY{-15, 15};
  eng::Vec2 rotationRangeZ{-10, 10};
  float chanceOfRotationX = 0.7f;
  float chanceOfRotationY = 0.8f;
  float chanceOfRotationZ = 0.9f;
  bool usarAnimacionPosicion = true;
  DireccionEntrada direccionEntrada = DireccionEntrada::Izquierda;
  float distanciaEntrada = 500;
  eng::Ref<eng::SceneObject> HandUI;

  // Raised when an opening or a closing has finished.
  std::function<void()> OnAnimacionAperturaCompletada;
  std::function<void()> OnAnimacionCierreCompletada;

  void PrepararDesactivacion();

  // For tests.
  bool closing() const { return estaAnimandoCierre; }
  eng::Vec3 tilt() const { return {currentRotX, currentRotY, currentRotZ}; }
  eng::Vec2 offScreenPosition() const { return posicionInicial; }
  void seedRandom(uint64_t seed) { random_.seed(seed); }

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  void GenerarValoresAleatorios();
  float drawTilt(eng::Vec2 range, float chance);
  eng::Routine AnimarApertura();
  eng::Routine AnimarCierre();

  eng::Vec3 escalaOriginal{1, 1, 1};
  eng::Quat rotacionOriginal{1, 0, 0, 0};
  eng::Vec2 posicionOriginal{0, 0};
  bool estaAnimandoCierre = false;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::RoutineSlot animacionActual{*this};
  float currentRotX = 0, currentRotY = 0, currentRotZ = 0;
  eng::Vec2 posicionInicial{0, 0};
  eng::Vec2 posicionFinal{0, 0};
  eng::Random random_{eng::Random::global().nextBits()};
};
