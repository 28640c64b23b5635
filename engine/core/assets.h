#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace eng {

// Named assets (clips, meshes, materials, fonts) are found through the module that makes
// them; the engine's start-up (engine/registration.cpp) installs each module's finder.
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
