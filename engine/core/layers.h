#pragma once
#include <vector>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The 32 named layers shared by physics masks, cameras and the scenes. The game's layers are
// fixed; code may add another name, which gets the next free index the first time it is used,
// but a scene may only name a layer that exists.
namespace layers {
inline constexpr int kCount = 32;
int index(std::string_view name);   // -1 (and an error) once all 32 are taken
int find(std::string_view name);    // -1 for a name that is no layer
// For a field of layer names: what is wrong with them, or nothing.
std::string unknownNames(const std::vector<std::string>& names);
std::string name(int index);
uint32_t mask(std::initializer_list<std::string_view> names);
// The same for a list a scene gives.
uint32_t mask(const std::vector<std::string>& names);
}  // namespace layers

}  // namespace eng
