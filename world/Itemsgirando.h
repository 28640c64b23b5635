#pragma once
#include "engine/core/component.h"

// Keeps the level's turning item displays out of sight until an item is shown close up.
class Itemsgirando : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::SceneObject> Linterna_I, Linterna_I_UV, llaves, llaveAnt, palanca, Documentos, Botik, Mapa;

 protected:
  void onStart() override;
};
