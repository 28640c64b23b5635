#include "world/Escondite.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "game/Noises.h"
#include "game/PlayerControls.h"

using namespace eng;

ENG_COMPONENT(Escondite) {
  t.field("vista", &Escondite::vista);
  t.field("salida", &Escondite::salida);
  t.field("respiracion", &Escondite::respiracion);
  t.field("ruido", &Escondite::ruido).atLeast(0);
  t.op("Entrar", &Escondite::Entrar);
  t.op("Salir", &Escondite::Salir);
}

Escondite* Escondite::ocupadoEn(World& world) {
  for (Escondite* e : world.findComponents<Escondite>())
    if (e->ocupado && e->isActiveAndEnabled()) return e;
  return nullptr;
}

void Escondite::Use(Reach) {
  if (ocupado) Salir();
  else Entrar();
}

// His walk stops while he is inside: his body is not moved, so nothing pushes it out of the
// furniture. Its collider stays, so the zones he stands in do not see him leave.
void Escondite::setPlayerFree(SceneObject& player, bool free) {
  for (PlayerWalk* walk : player.getComponentsInChildren<PlayerWalk>()) walk->setEnabled(free);
}

void Escondite::Entrar() {
  SceneObject* player = world().findWithTag("Player");
  if (ocupado || !player) return;
  if (!vista) {
    log::error("Escondite en " + object().path() + ": sin vista no hay dónde meterse");
    return;
  }
  if (Escondite* other = ocupadoEn(world()); other && other != this) return;
  entrada = player->transform().position();
  setPlayerFree(*player, false);
  // The eye where the view stands: the body below it by the eye's own height.
  SceneObject* eye = world().findWithTag("MainCamera");
  const float eyeHeight = eye && eye->transform().isChildOf(player->transform())
                              ? eye->transform().position().y - player->transform().position().y
                              : 1.6f;
  const Transform& v = vista->transform();
  player->transform().setPosition(v.position() - Vec3(0, eyeHeight, 0));
  player->transform().setRotation(angleAxis(v.eulerAngles().y, kUp));
  ocupado = true;
  if (respiracion) respiracion->Play();
  makeNoise(world(), entrada, ruido, "hiding place");
  log::info("Escondido en " + object().path());
}

void Escondite::Salir() {
  SceneObject* player = world().findWithTag("Player");
  if (!ocupado) return;
  ocupado = false;
  if (respiracion) respiracion->Stop();
  if (!player) return;
  const Vec3 out = salida ? salida->transform().position() : entrada;
  player->transform().setPosition(out);
  setPlayerFree(*player, true);
  makeNoise(world(), out, ruido, "hiding place");
  log::info("Fuera del escondite " + object().path());
}

// Taken away with him inside (the level ends, the place is removed): he is let out first.
void Escondite::onDisable() {
  if (ocupado) Salir();
}
