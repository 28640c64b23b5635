#pragma once
#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/frame/frustum.h"
#include "engine/render/frame/queued_draw.h"

namespace eng {

// Phones afford about 150 draw calls a frame, and a level repeats its doors, lamps and
// furniture: copies of a mesh are drawn in one call, where the nearest of them comes, within a
// square this wide. Wider, they would take the lamps of places apart; narrower, the first
// floor's long corridor took over 150 calls.
inline constexpr float kCopyCell = 16;

// Sorts queued draws into groups of copies of one another, each drawn in one instanced call.
class CopyGroups {
 public:
  // Puts the queued draws that are copies of one another side by side, in the order the first
  // of each comes, and returns how many groups there are. `looks`: copies must also share their
  // material and their place on the copy grid, and the flashlight (`torchReach`, null without
  // one) reach all or none.
  size_t group(const std::vector<QueuedDraw>& queue, bool looks, const Frustum* torchReach);
  const std::vector<const QueuedDraw*>& operator[](size_t i) const { return groups_[i]; }

 private:
  // What makes draws copies of one another.
  struct Key {
    const Mesh* mesh;
    int submesh;
    const Material* material;
    int cellX, cellZ;
    bool torch;
    const void* bones;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, size_t, KeyHash> index_;
  std::vector<std::vector<const QueuedDraw*>> groups_;  // kept between frames, so their room is too
};

}  // namespace eng
