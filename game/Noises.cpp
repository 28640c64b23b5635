/*
 * Keeps the sounds the player makes for listeners that poll. One-off noises go into a list with
 * rising ids, while steps overwrite a single record; a listener passes the last id it handled to
 * get what is newer.
 */
#include "game/Noises.h"

#include <algorithm>

#include "engine/core/world.h"

using namespace eng;

double Noises::now() const { return world().time().time(); }

void Noises::make(const Vec3& at, float reach, std::string what) {
  const double t = now();
  // Old noises go only when a new one is made, so `since` can still return one older than kKept.
  std::erase_if(made_, [&](const Noise& n) { return t - n.time > kKept; });
  made_.push_back({at, reach, t, std::move(what), next_++});
}

void Noises::steps(const Vec3& at, float reach) {
  steps_.at = at;
  steps_.reach = reach;
  steps_.time = now();
}

std::vector<Noise> Noises::since(uint64_t after) const {
  std::vector<Noise> out;
  for (const Noise& n : made_)
    if (n.id > after) out.push_back(n);
  // Said every frame he walks: whoever listens before or after him this frame hears them.
  if (steps_.reach > 0 && now() - steps_.time < 0.1) out.push_back(steps_);
  return out;
}

// `next_` runs on, so ids that listeners remember stay valid.
void Noises::sceneUnloading() {
  made_.clear();
  steps_.reach = 0;
}

void makeNoise(World& world, const Vec3& at, float reach, const char* what) {
  world.service<Noises>().make(at, reach, what);
}
