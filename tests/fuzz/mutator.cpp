/*
 * Makes damaged variants of seed texts for the loader tests. Each call of next copies a random
 * seed, applies one to eight random edits through mutateOnce and cuts the result to the size cap;
 * at picks where an edit lands. The seeds themselves are never changed. All choices come from the
 * one generator, so adding or removing a draw changes the inputs that follow for a given seed
 * number.
 */
#include "fuzz/mutator.h"

#include <algorithm>

namespace fuzz {

namespace {
// An edit may overshoot this for a while; next applies the cap once all its edits are done.
constexpr size_t kMaxInput = 1 << 16;

const char* const kTokens[] = {
    "1e999", "-1e999", "1e39", "1e30", "-1", "0", "-0.0", "nan", "18446744073709551615", "-9223372036854775809",
    "4294967296", "2147483648", "0x10", "1e-400", "\"\"", "null", "true", "[]", "{}", "[[[[[[[[", "{\"a\":{\"a\":{\"a\":",
    "\"../../../../tmp/x\"", "\"/dev/zero\"", "\"\\u0000\"", "\"\\u001b[2J\"", "\"base\": \"Level_1\"", "\"base\": \"../x\"",
    "\"type\": 5", "\"position\": \"x\"", "\"children\": [", "\"components\": [{\"type\": \"LevelMarkers\"",
    "cell 8000", "cell 1e30", "cell 100000", "region 1 1e30", "storey\n", "map\n", "marker L lamp\n",
    "\"count\": 10000", "\"length\": 120", "\"repeat\": {\"count\": 10000, \"every\": 0.01}",
    "\"ints\": {\"FPSLimit\": 18446744073709551615}", "\"floats\": {\"MouseSensitivity\": 1e39}",
};
}  // namespace

Mutator::Mutator(uint32_t seed, std::vector<std::string> seeds) : random_(seed), seeds_(std::move(seeds)) {
  // Picking a seed needs at least one entry to index, so an empty list gets a minimal object.
  if (seeds_.empty()) seeds_.push_back("{}");
}

size_t Mutator::at(const std::string& s) {
  if (s.empty()) return 0;
  size_t p = static_cast<size_t>(random_.range(0, static_cast<int>(s.size())));
  if (random_.value() < 0.5f) {  // next to a delimiter, where structure changes
    const size_t q = s.find_first_of(",:[]{}\"\n ", p);
    if (q != std::string::npos) p = q;
  }
  // The result is at most s.size(), which insert, erase, substr and replace all accept as a
  // position.
  return std::min(p, s.size());
}

void Mutator::mutateOnce(std::string& s) {
  switch (random_.range(0, 8)) {
    case 0:  // flip a byte
      // The empty check also keeps the remainder from dividing by zero. The shift is 0 to 7, one
      // bit of the byte.
      if (!s.empty()) s[at(s) % s.size()] ^= static_cast<char>(1 << random_.range(0, 8));
      break;
    case 1: {  // cut a span
      const size_t p = at(s);
      s.erase(p, static_cast<size_t>(random_.range(1, 64)));
      break;
    }
    case 2: {  // repeat a span
      const size_t p = at(s);
      const std::string span = s.substr(p, static_cast<size_t>(random_.range(1, 128)));
      const int times = random_.value() < 0.1f ? random_.range(2, 200) : 1;
      // Stops growing at the cap, so the text passes it by less than one span however many repeats
      // were drawn.
      for (int i = 0; i < times && s.size() < kMaxInput; ++i) s.insert(p, span);
      break;
    }
    case 3:
    case 4: {  // a hostile token
      const char* t = kTokens[random_.range(0, static_cast<int>(std::size(kTokens)))];
      const size_t p = at(s);
      if (random_.value() < 0.5f) {
        const size_t end = s.find_first_of(",]}\n", p);
        // Replaces the rest of a value up to its delimiter, so 60 before a comma can become null.
        // With no delimiter ahead nothing is removed and the token is only inserted.
        s.replace(p, end == std::string::npos ? 0 : end - p, t);
      } else {
        s.insert(p, t);
      }
      break;
    }
    case 5: {  // splice from another seed
      const std::string& other = seeds_[static_cast<size_t>(random_.range(0, static_cast<int>(seeds_.size())))];
      if (other.empty()) break;
      const size_t from = static_cast<size_t>(random_.range(0, static_cast<int>(other.size())));
      s.insert(at(s), other.substr(from, static_cast<size_t>(random_.range(1, 512))));
      break;
    }
    case 6:  // a random byte, control characters included
      s.insert(at(s), 1, static_cast<char>(random_.range(0, 256)));
      break;
    default: {  // a number made extreme
      const size_t p = s.find_first_of("0123456789", at(s));
      // Goes in front of the first digit found, so 60 becomes 99999999960 or -60; a start inside
      // the number can give 6-0.
      if (p != std::string::npos) s.insert(p, random_.value() < 0.5f ? "999999999" : "-");
      break;
    }
  }
}

std::string Mutator::next() {
  std::string s = seeds_[static_cast<size_t>(random_.range(0, static_cast<int>(seeds_.size())))];
  const int rounds = random_.range(1, 9);
  for (int i = 0; i < rounds; ++i) mutateOnce(s);
  if (s.size() > kMaxInput) s.resize(kMaxInput);
  return s;
}

}  // namespace fuzz
