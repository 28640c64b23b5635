/*
 * Looks up item entries by ID and checks at level start that each entry's preview name exists in
 * the tree under vistasPrevias. The check only logs, so a missing preview does not stop the level.
 */
#include "world/ItemCatalogue.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/scene/registry.h"

using namespace eng;

void ItemCatalogue::Entrada::describe(RecordBuilder<Entrada>& r) {
  // IDs start at 1 because Slot uses 0 for a square that holds nothing.
  r.field("ID", &Entrada::ID).atLeast(1);
  r.field("preview", &Entrada::preview).notEmpty();
  r.field("nombre", &Entrada::nombre);
  r.field("usable", &Entrada::usable);
}

ENG_COMPONENT(ItemCatalogue) {
  t.field("entradas", &ItemCatalogue::entradas);
  t.field("vistasPrevias", &ItemCatalogue::vistasPrevias);
}

// The first match wins, so a duplicate ID further down is not reached. The pointer leads into
// entradas and must not be kept across a change to that vector.
const ItemCatalogue::Entrada* ItemCatalogue::find(int id) const {
  for (const Entrada& e : entradas)
    if (e.ID == id) return &e;
  return nullptr;
}

namespace {
bool holds(const Transform& t, const std::string& name) {
  if (t.object().name() == name) return true;
  for (const Transform* c : t.children())
    if (holds(*c, name)) return true;
  return false;
}
}  // namespace

void ItemCatalogue::onStart() {
  if (!vistasPrevias) {
    if (!entradas.empty()) log::warning(object().path() + ": sin vistasPrevias no se comprueban las vistas previas");
    return;
  }
  for (const std::string& missing : missingPreviews()) log::error(missing);
}

std::vector<std::string> ItemCatalogue::missingPreviews() const {
  std::vector<std::string> out;
  if (!vistasPrevias) return out;
  for (const Entrada& e : entradas)
    if (!holds(vistasPrevias->transform(), e.preview))
      out.push_back(fmt::format("{}: la entrada {} (\"{}\") nombra la vista previa \"{}\", que no existe", object().path(), e.ID,
                                e.nombre, e.preview));
  return out;
}
