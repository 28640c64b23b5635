#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
template <class R>
class RecordBuilder;
}

// What the inventory's slots understand of an item, by its `ID`: the 3D preview shown in the
// panel (an object named so under the slots' preview parent), the name written under it, and
// whether the slot offers a "use" button. Scene data, so a new kind of item needs no code.
class ItemCatalogue : public eng::Component {
 public:
  struct Entrada {
    int ID = 0;
    std::string preview;
    std::string nombre;
    bool usable = false;
    static void describe(eng::RecordBuilder<Entrada>& r);
  };
  // Tunable.
  std::vector<Entrada> entradas;
  eng::Ref<eng::SceneObject> vistasPrevias;  // the slots' preview parent, where the previews are looked for

  // The entry of an `ID`, or none: an unknown `ID` shows nothing.
  const Entrada* find(int id) const;
  // One message for each entry whose preview is not under `vistasPrevias`.
  std::vector<std::string> missingPreviews() const;

 protected:
  // Every entry whose preview is missing is reported when the level starts, not when a player
  // first taps that item.
  void onStart() override;
};
