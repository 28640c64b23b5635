/*
 * Looks its page name up at start and logs the object's path when there is no such page.
 */
#include "world/Documento.h"

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "world/DocumentPages.h"

ENG_COMPONENT(Documento) { t.field("pagina", &Documento::pagina).notEmpty(); }

void Documento::onStart() {
  if (!findDocumentPage(pagina)) eng::log::error(object().path() + ": no hay una página \"" + pagina + "\" en documents.json");
}
