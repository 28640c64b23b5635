#pragma once
#include <string>

#include "engine/core/component.h"

namespace eng {
struct RendererData;
}

// The fog switch: the first full-screen pass of the render pipeline's configuration. That
// configuration is shared by every scene, so the switch holds across scene loads.
class FogController : public eng::Component {
 public:
  // Tunable: the name of the pipeline configuration ("ForwardRenderer"); empty, none.
  std::string rendererData;

  void ToggleFogFeature(bool enableFog);

 protected:
  void onStart() override;

 private:
  eng::RendererData* pipeline() const;
};
