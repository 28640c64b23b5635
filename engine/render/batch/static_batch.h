#pragma once
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/frame/render_frame.h"

namespace eng {

// Level geometry is thousands of small pieces that never move. Merging the pieces that share a
// material into one mesh per square cell of the floor plan turns thousands of draw calls into
// tens, while whole cells out of view are still skipped.
class StaticBatch {
 public:
  // Metres. A draw takes the lamps that reach any of it, each paid for on every pixel: down a
  // corridor lit every 4 m, 12 m cells made each pixel pay for six lamps and 8 m cells for
  // five, the frame a tenth faster, with draws still well within a phone's budget.
  static constexpr float kLightingCell = 8;

  explicit StaticBatch(float cellSize = kLightingCell) : cellSize_(cellSize) {}

  void add(const Mesh& mesh, int submesh, const Material* material, const Mat4& world, int layer = 0, bool castShadows = true);
  // The merged pieces, each with an identity world matrix; valid while the batch lives.
  const std::vector<DrawItem>& items() const { return items_; }
  size_t meshCount() const { return meshes_.size(); }

 private:
  using Key = std::tuple<const Material*, int, bool, int, int>;
  float cellSize_;
  std::map<Key, std::unique_ptr<Mesh>> meshes_;
  std::vector<DrawItem> items_;
};

}  // namespace eng
