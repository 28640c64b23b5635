/*
 * Maps layer names to numbers and bit masks through one table shared by the whole program. index
 * and both mask functions give an unknown name a free slot, while find, unknownNames and name
 * leave the table as it is.
 */
#include "engine/core/layers.h"

#include <array>

#include "engine/core/log.h"

namespace eng::layers {
namespace {
std::array<std::string, kCount>& table() {
  static std::array<std::string, kCount> t = {"Default", "TransparentFX", "Ignore Raycast", "Player", "Water", "UI",
                                              "Doors",   "Enemy",         "Items", "Obstacles"};
  return t;
}
}  // namespace

int index(std::string_view n) {
  auto& t = table();
  for (int i = 0; i < kCount; ++i)
    if (t[i] == n) return i;
  // Runs only after the whole table was searched, so a known name does not get a second slot.
  for (int i = 0; i < kCount; ++i)
    if (t[i].empty()) {
      t[i] = std::string(n);
      return i;
    }
  log::error(fmt::format("No free layer left for \"{}\"", n));
  return -1;
}

uint32_t mask(const std::vector<std::string>& names) {
  uint32_t m = 0;
  for (const std::string& n : names) {
    const int i = index(n);
    // A name that got no slot is left out, as shifting by -1 is undefined. "Default" and "Player"
    // are bits 0 and 3, giving 9.
    if (i >= 0) m |= 1u << i;
  }
  return m;
}

int find(std::string_view n) {
  auto& t = table();
  for (int i = 0; i < kCount; ++i)
    if (!t[i].empty() && t[i] == n) return i;
  return -1;
}

std::string unknownNames(const std::vector<std::string>& names) {
  for (const std::string& n : names)
    if (find(n) < 0) return fmt::format("no layer named \"{}\"", n);
  return {};
}

std::string name(int i) { return i >= 0 && i < kCount ? table()[i] : std::string(); }

uint32_t mask(std::initializer_list<std::string_view> names) {
  uint32_t m = 0;
  for (auto n : names) {
    const int i = index(n);
    if (i >= 0) m |= 1u << i;
  }
  return m;
}

}  // namespace eng::layers
