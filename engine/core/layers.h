#pragma once
#include <vector>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// The 32 named layers shared by physics masks, cameras and the scenes. The first few are
// fixed; any other name gets the next free index the first time it is used.
namespace layers {
inline constexpr int kCount = 32;
int index(std::string_view name);   // -1 (and an error) once all 32 are taken
std::string name(int index);
uint32_t mask(std::initializer_list<std::string_view> names);
// The same for a list a scene gives.
uint32_t mask(const std::vector<std::string>& names);
}  // namespace layers

}  // namespace eng
