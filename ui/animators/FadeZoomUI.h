#pragma once
#include "engine/core/component.h"
#include "engine/core/routine_scope.h"

namespace eng {
class Image;
}
class AudioPlayer;

// An image that comes on each time it is shown: it fades in while it grows, stays a while and
// fades out again, in game time.
class FadeZoomUI : public eng::Component {
 public:
  // Tunable.
  float duracionFade = 1;
  float alphaMin = 0;
  float alphaMax = 1;
  bool usarZoom = true;
  float duracionZoom = 0.5f;
  float escalaInicial = 0.5f;
  float escalaFinal = 1;
  eng::Ref<AudioPlayer> audioPlayer;  // plays the exit sound when set
  float tiempoEspera = 2;             // seconds shown before the fade-out

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  eng::Routine Entrada();
  void setAlpha(float a);

  eng::Ref<eng::Image> image_;
  eng::RoutineSlot entrada_{*this};
};
