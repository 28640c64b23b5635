#pragma once
#include "engine/physics/physics_types.h"

#include <array>

namespace eng {

// Which layers collide with which: symmetric, every pair on at first.
class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(kAllLayers); }

  void set(int a, int b, bool collide);
  bool collides(int a, int b) const { return (mask(a) & layerBit(b)) != 0; }
  // The layers that `layer` collides with; none for a layer outside 0..31.
  LayerMask mask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? rows_[layer] : kNoLayers;
  }

 private:
  std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace eng
