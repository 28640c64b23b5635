#include "game/Policies.h"

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(Policies) { t.field("url", &Policies::url); }

void Policies::onTapped() {
  Openurl();
  log::info("pressed");
}

void Policies::Openurl() {
  // The address comes from scene content and goes to another program: the platform opens only
  // plain web addresses, handed over as one argument, never through a shell.
  if (!application::openUrl(url)) log::error(fmt::format("No se pudo abrir la página: \"{}\"", url));
}
