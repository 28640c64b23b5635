#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"

namespace eng {
class AudioSource;
class Light;
struct AudioClip;
}  // namespace eng

// A torch whose bulb is failing: now and then, in short bursts, the light drops out (or flares)
// with a crackle. Game time throughout, so a paused game holds the light steady.
class LinternaParpadeo : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Light> luzLinterna;  // the light on this object when not set
  float tiempoMinimoEntreParpadeos = 1;
  float tiempoMaximoEntreParpadeos = 4;
  float duracionMinimaParpadeo = 0.05f;
  float duracionMaximaParpadeo = 0.3f;
  float probabilidadParpadeo = 0.3f;
  int parpadeosMinimosPorSecuencia = 1;
  int parpadeosMaximosPorSecuencia = 5;
  float tiempoMinimoPausaEntreParpadeos = 0.05f;
  float tiempoMaximoPausaEntreParpadeos = 0.2f;
  bool variarIntensidad = true;
  float intensidadMinimaParpadeo = 0;
  float factorIntensidadMaxima = 1.2f;
  float probabilidadDestello = 0.1f;
  eng::Ref<eng::AudioSource> audioSource;  // the one on this object (added if missing) when not set
  std::shared_ptr<eng::AudioClip> sonidoParpadeo;
  float volumenSonido = 0.7f;
  bool inicioAleatorioAudio = true;
  float porcentajeMaximoInicio = 0.5f;
  bool linternaEncendida = true;

  void ToggleLinterna();

  // For tests.
  bool parpadeando() const { return estaParapadeando; }
  float intensidadBase() const { return intensidadActual; }
  void seedRandom(uint64_t seed) { random_.seed(seed); }

 protected:
  void onStart() override;
  void onEnable() override;
  void onDisable() override;

 private:
  eng::Routine BucleParpadeo();
  eng::Routine SecuenciaParpadeo();
  void ReproducirCrepitar();
  void stopCrackle();

  float intensidadActual = 1;
  bool estaParapadeando = false;
  eng::Random random_{eng::Random::global().nextBits()};
};
