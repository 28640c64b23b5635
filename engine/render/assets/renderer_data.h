#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/assets/material.h"

namespace eng {

// A pass that draws one material over the whole view, after the scene and before the
// camera's effects. The game's fog is one: a material with Fog shading, which the GL renderer
// folds into the surfaces themselves (each fogs itself by its distance) rather than drawing it
// over the screen again.
struct FullScreenPass {
  std::string name;
  bool active = true;
  std::shared_ptr<Material> material;
};

// The render pipeline's configuration: its ordered list of full-screen features. It is an
// asset shared by every scene, so a switched feature stays switched across scene loads.
struct RendererData {
  std::string name = "ForwardRenderer";
  std::vector<FullScreenPass> features;

  FullScreenPass* firstFullScreenPass() { return features.empty() ? nullptr : &features.front(); }
};

// A fog material: exponential fog of `color` whose `_Density` is per unit of distance,
// starting `_StartDistance` units in front of the camera.
std::shared_ptr<Material> makeFogMaterial(const Color& color, float density, float startDistance = 0);

}  // namespace eng
