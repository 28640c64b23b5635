/*
 * Expands one list of component types twice, to declare their registration functions and to call
 * them after the engine's own, once per run.
 */
#include "game/Registration.h"

#include "engine/scene/registry.h"

#define ENG_REGISTER(Type) void engRegister_##Type(eng::Registry&);
#include "game/component_lists.inc"
#undef ENG_REGISTER

void registerComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  eng::Registry& registry = eng::Registry::instance();
  eng::registerEngine(registry);
#define ENG_REGISTER(Type) engRegister_##Type(registry);
#include "game/component_lists.inc"
#undef ENG_REGISTER
}
