/*
 * Switches the eight displays off once at start, skipping unset ones; nothing here turns them on
 * again.
 */
#include "world/Itemsgirando.h"

#include "engine/scene/registry.h"

using namespace eng;

ENG_COMPONENT(Itemsgirando) {
  t.field("Linterna_I", &Itemsgirando::Linterna_I);
  t.field("Linterna_I_UV", &Itemsgirando::Linterna_I_UV);
  t.field("llaves", &Itemsgirando::llaves);
  t.field("llaveAnt", &Itemsgirando::llaveAnt);
  t.field("palanca", &Itemsgirando::palanca);
  t.field("Documentos", &Itemsgirando::Documentos);
  t.field("Botik", &Itemsgirando::Botik);
  t.field("Mapa", &Itemsgirando::Mapa);
}

void Itemsgirando::onStart() {
  // The list points at the members themselves, so a new display has to be added here as well as to
  // the registration.
  for (Ref<SceneObject>* display : {&Linterna_I, &Linterna_I_UV, &llaves, &llaveAnt, &palanca, &Documentos, &Botik, &Mapa})
    if (*display) (*display)->setActive(false);
}
