/*
 * Rebuilds the labels from the record's documentosEncontrados on each enable, resolving every
 * stored name it uses through findDocumentPage and its texts through tr. A name without a page
 * leaves the single view blank and is skipped in the full list.
 */
#include "world/LectorDocumentos.h"

#include "engine/core/texts.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"
#include "game/InventoryRecord.h"
#include "world/DocumentPages.h"

ENG_COMPONENT(LectorDocumentos) {
  t.field("inventory", &LectorDocumentos::inventory).required();
  t.field("titulo", &LectorDocumentos::titulo);
  t.field("texto", &LectorDocumentos::texto).required();
  t.field("todas", &LectorDocumentos::todas);
}

void LectorDocumentos::onEnable() {
  if (!inventory || !texto) return;
  const auto& found = inventory->documentosEncontrados;
  std::string title, body;
  if (!todas) {
    const DocumentPage* page = found.empty() ? nullptr : findDocumentPage(found.back());
    if (page) {
      title = eng::tr(page->title);
      body = eng::tr(page->text);
    }
  } else {
    // The sheet's own heading stays; each page found so far is one paragraph under it.
    for (const std::string& name : found)
      if (const DocumentPage* page = findDocumentPage(name))
        body += (body.empty() ? "" : "\n\n") + std::string("<b>") + eng::tr(page->title) + "</b>\n" + eng::tr(page->text);
  }
  if (!todas && titulo) titulo->text = title;
  // Written even when nothing was found, so text from an earlier showing does not linger.
  texto->text = body;
}
