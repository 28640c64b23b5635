#pragma once
#include "engine/core/component.h"

namespace eng {
class Image;
class Text;
}

// The darkening timer of a closing scene: the screen opens from black, stays clear for a while,
// darkens to black again and a final text zooms in. Every phase runs in game time.
class TemporizadorOscurecimiento : public eng::Component {
 public:
  // Tunable.
  float tiempoEspera = 10;   // clear screen before the darkening
  float tiempoFade = 2;      // the darkening
  float tiempoZoom = 1;      // the text's zoom-in
  float tiempoApertura = 2;  // the opening from black
  eng::Ref<eng::Image> panelOscuro;
  eng::Ref<eng::Text> textoFinal;

  void ReiniciarTemporizador();

 protected:
  void onStart() override;

 private:
  eng::Routine EfectoApertura();
  eng::Routine FadeApertura();
  eng::Routine Temporizador();
  eng::Routine Oscurecer();
  eng::Routine ZoomTexto();
  void setPanel(const eng::Color& c);
  void showText(bool shown);
  void setTextScale(float s);
};
