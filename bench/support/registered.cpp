// Linked into every benchmark as an object of its own (never from an archive, so it is always
// there): the components are registered before the benchmark's main runs, as the game does first.
#include "game/Registration.h"

namespace {
[[maybe_unused]] const bool kRegistered = (registerComponents(), true);
}  // namespace
