#pragma once
#include <utility>
#include <vector>

namespace eng {

// How deep a file read from outside may nest. Readers, message writers and destructors walk a
// document recursively, so a file nested thousands deep would overflow the stack; every game
// file stays far below this.
inline constexpr int kMaxJsonDepth = 100;

// Whether the document nests deeper than `limit`, found without recursion.
template <class Json>
bool nestedDeeperThan(const Json& root, int limit = kMaxJsonDepth) {
  std::vector<std::pair<const Json*, int>> stack{{&root, 0}};
  while (!stack.empty()) {
    const auto [j, depth] = stack.back();
    stack.pop_back();
    if (depth > limit) return true;
    if (j->is_structured())
      for (const auto& child : *j) stack.push_back({&child, depth + 1});
  }
  return false;
}

}  // namespace eng
