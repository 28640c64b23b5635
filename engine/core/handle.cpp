/*
 * Hands out the slot and generation pairs by which a Ref notices that its target is gone. acquire
 * takes the most recently freed slot or grows both tables together, and release advances the
 * generation so that older ids stop matching.
 */
#include "engine/core/handle.h"

#include <vector>

namespace eng::handles {
namespace {
// Slot 0 is never handed out, so a default HandleId is never alive.
std::vector<uint32_t> gGenerations{1};
std::vector<uint32_t> gFree;
std::vector<bool> gLive{false};
}  // namespace

HandleId acquire() {
  uint32_t slot;
  if (!gFree.empty()) {
    slot = gFree.back();
    gFree.pop_back();
  } else {
    slot = static_cast<uint32_t>(gGenerations.size());
    gGenerations.push_back(1);
    gLive.push_back(false);
  }
  gLive[slot] = true;
  return {slot, gGenerations[slot]};
}

void release(HandleId id) {
  // A second release of the same id fails the generation test, so its slot is not freed twice.
  if (id.slot == 0 || id.slot >= gGenerations.size() || gGenerations[id.slot] != id.generation) return;
  ++gGenerations[id.slot];
  gLive[id.slot] = false;
  gFree.push_back(id.slot);
}

bool alive(HandleId id) {
  return id.slot != 0 && id.slot < gGenerations.size() && gLive[id.slot] && gGenerations[id.slot] == id.generation;
}

}  // namespace eng::handles
