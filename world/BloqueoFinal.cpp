/*
 * Takes the inventory's document count on each trigger entry and either loads the closing scene or
 * shows a message on the black bar. Without an inventory assigned, an entry does nothing.
 */
#include "world/BloqueoFinal.h"

#include "world/Inventory.h"

#include "engine/core/texts.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scenes.h"
#include "ui/hud/UIBarraNegraAnimacion.h"

using namespace eng;

ENG_COMPONENT(BloqueoFinal) {
  t.field("inventory", &BloqueoFinal::inventory);
  t.field("uIBarraNegraAnimacion", &BloqueoFinal::uIBarraNegraAnimacion);
  // The way out leads to the closing scene: a level whose exit leads nowhere is not playable.
  t.needs([] { return Scenes::fileProblem("End"); });
}

void BloqueoFinal::onTriggerEnter(eng::Collider&) {
  if (inventory) ComprobarDocumentos(inventory->Documents);
}

void BloqueoFinal::ComprobarDocumentos(int documentos) {
  // Three documents are still turned away; four is the first count that passes.
  if (documentos <= 3) {
    if (uIBarraNegraAnimacion)
      uIBarraNegraAnimacion->MostrarBarraConMensaje(tr("message.need_documents"));
    return;
  }
  log::info("escapada del manicomio");
  world().service<Scenes>().load("End");
}
