#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace fuzz {

// Turns a seed file into a broken, extreme or hostile variant of itself: bytes flipped, cut,
// repeated and spliced from other seeds, and tokens that have broken loaders before (huge and
// odd numbers, deep nesting, control characters, paths out of a folder) dropped in.
class Mutator {
 public:
  Mutator(uint32_t seed, std::vector<std::string> seeds);
  std::string next();
  const std::vector<std::string>& seeds() const { return seeds_; }

 private:
  void mutateOnce(std::string& s);
  size_t at(const std::string& s);  // a position in s, often at a token's edge
  eng::Random random_;
  std::vector<std::string> seeds_;
};

}  // namespace fuzz
