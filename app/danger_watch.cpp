/*
 * Measures a night frame by frame by reading the game's components without changing them. Counting
 * begins once a TouchCameraRotation is girable; from then on each frame advances the clock,
 * compares health with the frame before, asks the hunters whether they are aware, and looks at
 * hiding and at the doctor. When health runs out or botontry shows, frame hands over to noteDeath
 * and the counts stand still. A change of scene stops the counting until the view can turn again.
 */
#include "app/danger_watch.h"

#include <fmt/format.h>

#include <cmath>

#include "enemies/EnemyController.h"
#include "enemies/EspectraAI.h"
#include "enemies/IA_Celder.h"
#include "enemies/IA_DRMorvane.h"
#include "enemies/SpiderEnemyAI.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "game/ManagerGame.h"
#include "player/TouchCameraRotation.h"
#include "world/Escondite.h"

using namespace eng;

namespace {

template <class Hunter>
void eachAware(World& world, auto&& f) {
  // A hunter found here but disabled, or with usar off, is passed on as unaware, which ends its
  // awareness instead of leaving it to run.
  for (Hunter* h : world.findComponents<Hunter>())
    f(h->object().name(), h->isActiveAndEnabled() && h->sentidos.usar && h->sentidos.consciente);
}

}  // namespace

void DangerWatch::frame(World& world) {
  if (world.sceneName() != scene_) {
    scene_ = world.sceneName();
    running_ = false;
    hunters_.clear();
  }
  auto* look = world.findComponent<TouchCameraRotation>();
  auto* manager = world.findComponent<ManagerGame>();
  if (!manager) return;
  const double now = world.time().time();
  if (!running_) {
    if (!look || !look->girable) return;
    running_ = true;
    start_ = last_ = now;
    // Health is taken afresh with the clock, so a difference from the scene before is not counted
    // as a blow.
    health_ = manager->vida;
  }
  if (manager->vida <= 0 || (manager->botontry && manager->botontry->activeInHierarchy())) {
    noteDeath(world);
    return;
  }
  const double dt = now - last_;
  last_ = now;
  night_ = now - start_;
  // Any loss within one frame is one blow: 100 to 70 adds one, and staying at 70 adds none.
  // Healing only moves the mark.
  if (manager->vida < health_) ++blows_;
  health_ = manager->vida;

  bool any = false;
  auto note = [&](const std::string& name, bool aware) {
    Awareness& a = hunters_[name];
    if (!aware) {
      a = {};
      return;
    }
    any = true;
    if (a.since < 0) a.since = now;
    // Aware from 10 s, a hunter adds a chase at the first frame from 13 s on and no more while it
    // lasts. One unaware frame resets the entry, and the 3 s start over.
    if (!a.counted && now - a.since >= kChase) a.counted = true, ++chases_;
  };
  // A hunter seen twice in one frame (two components) counts once: the map keys by name.
  eachAware<IA_DRMorvane>(world, note);
  eachAware<IA_Celder>(world, note);
  eachAware<EspectraAI>(world, note);
  // The frame's time is added once, however many hunters are aware.
  if (any) aware_ += dt;

  const bool hidden = Escondite::ocupadoEn(world) != nullptr;
  if (hidden && !wasHidden_) ++hidden_;
  wasHidden_ = hidden;

  if (!doctorMet_) {
    Camera* eye = Camera::main(world);
    for (IA_DRMorvane* d : world.findComponents<IA_DRMorvane>()) {
      if (!eye || !d->isActiveAndEnabled()) continue;
      const Vec3 from = eye->transform().position();
      const Vec3 at = d->transform().position() + Vec3(0, 1.2f, 0);
      const Vec3 to = at - from;
      const float distance = glm::length(to);
      // The lower bound also keeps the divisions by distance below away from zero.
      if (distance > kMet || distance < 0.01f) continue;
      // A cone around the view's axis: a field of view of 60 admits 45 degrees to each side.
      const float cosView = std::cos(glm::radians(eye->fieldOfView * 0.75f));
      if (glm::dot(glm::normalize(eye->transform().forward()), to / distance) < cosView) continue;
      const auto hit = Physics::raycast(world, from, to / distance, distance, layers::mask({"Default", "Doors"}), TriggerHits::Ignore);
      // With the doctor 10 m off, a wall hit at 9 m hides him and a hit at 9.6 m does not; his own
      // colliders never do.
      if (hit && hit->distance < distance - 0.5f && !hit->collider->transform().isChildOf(d->transform())) continue;
      doctorMet_ = true;
    }
  }
}

// Called on every frame after death, so the first verdict stands. The doctor's and the specter's
// own flags come before the guess by distance, and "health" is left for when no active candidate
// is found.
void DangerWatch::noteDeath(World& world) {
  if (death_ != "none") return;
  for (IA_DRMorvane* d : world.findComponents<IA_DRMorvane>())
    if (d->playerKilled()) death_ = "doctor";
  for (EspectraAI* s : world.findComponents<EspectraAI>())
    if (s->screamed()) death_ = "specter";  // its game over puts it away
  if (death_ != "none") return;
  // Health lost: to whoever stood nearest.
  SceneObject* player = world.findWithTag("Player");
  if (!player) return;
  float best = 1e9f;
  auto nearest = [&](Component& c, const char* who) {
    if (!c.isActiveAndEnabled()) return;
    const float d = glm::distance(c.transform().position(), player->transform().position());
    if (d < best) best = d, death_ = who;
  };
  for (auto* c : world.findComponents<IA_Celder>()) nearest(*c, "hammer");
  for (auto* c : world.findComponents<SpiderEnemyAI>()) nearest(*c, "spider");
  for (auto* c : world.findComponents<EnemyController>()) nearest(*c, "melee");
  if (death_ == "none") death_ = "health";
}

std::string DangerWatch::summary() const {
  const double share = night_ > 0 ? 100 * aware_ / night_ : 0;
  return fmt::format("danger: night {:.0f} s, aware {:.1f} %, chases {}, blows {}, death {}, hidden {}, doctor met {}", night_,
                     share, chases_, blows_, death_, hidden_, doctorMet_ ? "yes" : "no");
}
