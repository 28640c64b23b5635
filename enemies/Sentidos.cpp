#include "enemies/Sentidos.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/registry.h"
#include "game/Noises.h"
#include "world/Escondite.h"

using namespace eng;

void Sentidos::describe(RecordBuilder<Sentidos>& r) {
  r.field("usar", &Sentidos::usar);
  r.field("anguloVision", &Sentidos::anguloVision).atLeast(0).atMost(360);
  r.field("distanciaVision", &Sentidos::distanciaVision).atLeast(0);
  r.field("alturaOjos", &Sentidos::alturaOjos);
  r.field("oido", &Sentidos::oido).atLeast(0);
  r.field("memoria", &Sentidos::memoria).atLeast(0);
  r.field("tiempoBusqueda", &Sentidos::tiempoBusqueda).atLeast(0);
}

bool jugadorEscondido(World& world) { return Escondite::ocupadoEn(world) != nullptr; }

namespace {

// Nothing solid between the two points but the hunter himself and the player: the level's
// walls, its furniture and shut doors stop sight and dull sound; trigger volumes do not.
bool clear(World& world, const Vec3& from, const Vec3& to, const SceneObject& hunter) {
  const Vec3 d = to - from;
  const float length = glm::length(d);
  if (length < 0.6f) return true;
  const Vec3 dir = d / length;
  // From a little way out, so that his own body is behind the start.
  const Vec3 start = from + dir * 0.5f;
  const auto hit = Physics::raycast(world, start, dir, length - 0.5f, layers::mask({"Default", "Doors"}), TriggerHits::Ignore);
  if (!hit) return true;
  const SceneObject& o = hit->collider->object();
  if (o.compareTag("Player")) return true;
  if (&o == &hunter || o.transform().isChildOf(hunter.transform())) return true;
  return hit->distance >= length - 0.5f - 0.3f;
}

}  // namespace

bool Sentidos::alcanzaAlJugador(World& world) const { return !usar || !jugadorEscondido(world) || vioEsconderse; }

void Sentidos::olvidar() {
  viendo = consciente = vioEsconderse = false;
  ultimaPercepcion = ultimaVista = -1e9;
  ultimaEscucha = 0;
}

bool Sentidos::percibir(Component& cazador, SceneObject& jugador, bool alcanzable) {
  World& world = cazador.world();
  const double now = world.time().time();
  const bool escondido = jugadorEscondido(world);
  // Going in before his eyes, or a moment after he looked away, is going in seen.
  if (escondido && !estabaEscondido) vioEsconderse = viendo || now - ultimaVista < 0.5;
  if (!escondido) vioEsconderse = false;
  estabaEscondido = escondido;

  const Vec3 me = cazador.transform().position();
  const Vec3 eye = me + Vec3(0, alturaOjos, 0);
  const Vec3 him = jugador.transform().position();
  viendo = false;
  bool oido_ = false;
  Vec3 heardAt(0);
  if (alcanzable && (!escondido || vioEsconderse)) {
    if (escondido) {
      viendo = true;  // he watched him go in: he knows where he is
    } else {
      const Vec3 target = him + Vec3(0, 1.5f, 0);
      const Vec3 to = target - eye;
      const float distance = glm::length(to);
      Vec3 ahead = cazador.transform().forward();
      ahead.y = 0;
      Vec2 flatTo(to.x, to.z);
      const float cosHalf = std::cos(glm::radians(anguloVision * 0.5f));
      const bool inCone = glm::length(flatTo) < 0.01f || glm::length(ahead) < 0.01f ||
                          glm::dot(glm::normalize(Vec2(ahead.x, ahead.z)), glm::normalize(flatTo)) >= cosHalf;
      // Right beside him he feels him whichever way he faces.
      viendo = distance <= distanciaVision && (inCone || distance < 1.2f) && clear(world, eye, target, cazador.object());
    }
    if (!viendo && !escondido) {
      if (Noises* noises = world.findService<Noises>()) {
        for (const Noise& n : noises->since(ultimaEscucha)) {
          float reach = n.reach * oido;
          const Vec3 source = n.at + Vec3(0, 1, 0);
          if (glm::distance(source, eye) > reach) continue;
          if (!clear(world, source, eye, cazador.object())) reach *= 0.5f;
          if (glm::distance(source, eye) <= reach) oido_ = true, heardAt = n.at;
        }
      }
    }
  }
  if (Noises* noises = world.findService<Noises>()) ultimaEscucha = noises->last();
  if (viendo) {
    ultimaVista = ultimaPercepcion = now;
    ultimaPosicion = him;
  } else if (oido_) {
    ultimaPercepcion = now;
    ultimaPosicion = heardAt;
  }
  consciente = now - ultimaPercepcion <= memoria;
  return consciente;
}
