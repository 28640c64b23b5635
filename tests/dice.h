#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/random.h"

// Seeds the game's dice for a test, so that a run can be repeated. ASYLUM_TEST_SEED=N throws
// other dice instead: what a test asserts must hold for any throw, and
//   for s in $(seq 1 100); do ASYLUM_TEST_SEED=$s ctest -R ...; done
// shows whether it does.
inline void seedDice(uint64_t seed) {
  if (const char* other = std::getenv("ASYLUM_TEST_SEED"); other && *other) seed = std::stoull(other);
  eng::Random::global().seed(seed);
}
