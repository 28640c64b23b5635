#include "engine/core/random.h"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
// 24 bits is all a float mantissa holds; dividing by 2^24 - 1 lets both 0 and 1 come out.
constexpr uint32_t kUnitSteps = (1u << 24) - 1;
}  // namespace

Random::Random(uint64_t s) { seed(s); }

Random& Random::global() {
  static Random instance(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return instance;
}

void Random::seed(uint64_t s) {
  state_ = 0;
  nextBits();
  state_ += s;
  nextBits();
}

uint32_t Random::nextBits() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
  return static_cast<float>(nextBits() >> 8) / static_cast<float>(kUnitSteps);
}

float Random::range(float a, float b) {
  float t = value();
  // This form gives exactly a at t = 0 and exactly b at t = 1.
  float v = a * (1.f - t) + b * t;
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

uint32_t Random::below(uint32_t span) {
  // Rejecting the short last bucket keeps every outcome equally likely.
  uint32_t threshold = (0u - span) % span;
  uint32_t bits;
  do bits = nextBits();
  while (bits < threshold);
  return bits % span;
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  return static_cast<int>(a + static_cast<int64_t>(below(static_cast<uint32_t>(int64_t{b} - a))));
}

int Random::rangeInclusive(int a, int b) {
  if (b < a) std::swap(a, b);
  uint64_t span = static_cast<uint64_t>(int64_t{b} - a) + 1;
  uint32_t offset = span > 0xffffffffULL ? nextBits() : below(static_cast<uint32_t>(span));
  return static_cast<int>(a + static_cast<int64_t>(offset));
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 p = insideUnitSphere();
    float len2 = glm::dot(p, p);
    // Points very near the centre have no trustworthy direction.
    if (len2 > 1e-6f) return p / std::sqrt(len2);
  }
}

}  // namespace eng
