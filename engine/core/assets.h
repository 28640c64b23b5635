#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace eng {

// Named assets (clips, meshes, materials, fonts) are found through the module that makes
// them: each module installs a finder for its asset type.
template <class A>
struct Assets {
  using Finder = std::function<std::shared_ptr<A>(std::string_view)>;
  static Finder& finder() {
    static Finder f;
    return f;
  }
  static std::shared_ptr<A> find(std::string_view name) {
    auto& f = finder();
    return f ? f(name) : nullptr;
  }
};

}  // namespace eng
