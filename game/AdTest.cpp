/*
 * Asks the advertising service to initialise at start-up and logs its name once the callback runs.
 */
#include "game/AdTest.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/advertising.h"
#include "engine/scene/registry.h"

ENG_COMPONENT(AdTest) {}

void AdTest::onStart() {
  auto& ads = world().service<eng::Advertising>();
  ads.initialize([name = ads.name()] { eng::log::info(name + " se inicializó correctamente"); });
}
