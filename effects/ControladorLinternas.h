#pragma once
#include "engine/core/component.h"

class AudioPlayer;

// The two flashlight buttons of the HUD: each turns its own flashlight on (putting the other
// one out) or off, so at most one is lit.
class ControladorLinternas : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> linternaNormal;
  eng::Ref<eng::SceneObject> linternaUV;
  eng::Ref<AudioPlayer> audioplayer;  // the one on "AudioSFX"

  void BotonLinteraNormal();
  void BotonLinternaUV();

  bool encendida() const { return linternaActiva; }
  bool esUV() const { return esLinternaUV; }

 protected:
  void onStart() override;

 private:
  void show(const eng::Ref<eng::SceneObject>& linterna, bool shown);
  bool linternaActiva = false;
  bool esLinternaUV = false;
};
