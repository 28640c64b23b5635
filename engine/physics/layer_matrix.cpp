/*
 * Writes each pair into both rows to keep the matrix symmetric; a layer without a bit changes
 * nothing.
 */
#include "engine/physics/layer_matrix.h"

namespace eng {

void LayerMatrix::set(int a, int b, bool collide) {
  if (layerBit(a) == kNoLayers || layerBit(b) == kNoLayers) return;
  if (collide) {
    rows_[a] |= layerBit(b);
    rows_[b] |= layerBit(a);
  } else {
    rows_[a] &= ~layerBit(b);
    rows_[b] &= ~layerBit(a);
  }
}

}  // namespace eng
