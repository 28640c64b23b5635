/*
 * Sorts queued draws into groups in one pass, through a hash map from a draw's key to its group
 * number. The map is emptied on each call while the group vectors stay, so groups past the
 * returned count are left from earlier calls and must not be read. Groups hold pointers into the
 * queue, which must stay alive and unmoved while they are used.
 */
#include "engine/render/batch/copy_groups.h"

#include <cmath>
#include <functional>

namespace eng {

size_t CopyGroups::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) * 31);
  h ^= (static_cast<size_t>(k.submesh) * 0x9e3779b9u) ^ (static_cast<size_t>(k.cellX) << 20) ^ (static_cast<size_t>(k.cellZ) << 40);
  return h ^ static_cast<size_t>(k.torch) ^ std::hash<const void*>()(k.bones);
}

size_t CopyGroups::group(const std::vector<QueuedDraw>& queue, bool looks, const Frustum* torchReach) {
  index_.clear();
  size_t groups = 0;
  for (const QueuedDraw& q : queue) {
    // Each skinned draw has bones of its own, so it is nobody's copy.
    Key key{q.item->mesh, q.item->submesh, nullptr, 0, 0, false, q.item->bones};
    if (looks) {
      const Vec3 c = q.bounds.center();
      key.material = q.item->material;
      // Rounding down rather than towards zero keeps the cells on either side of the origin apart:
      // x = -3 gives cell -1 and x = 3 gives cell 0.
      key.cellX = static_cast<int>(std::floor(c.x / kCopyCell));
      key.cellZ = static_cast<int>(std::floor(c.z / kCopyCell));
      key.torch = torchReach && torchReach->intersects(q.bounds);
    }
    const auto [it, fresh] = index_.try_emplace(key, groups);
    if (fresh) {
      if (groups == groups_.size()) groups_.emplace_back();
      groups_[groups++].clear();
    }
    groups_[it->second].push_back(&q);
  }
  return groups;
}

}  // namespace eng
