#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"

// What the player does that can be heard, and how far: his steps (as loud as he goes fast), a
// door he swings, an item he takes, a kit he uses. The player's pieces say it; the hunters that
// listen ask it. A sound is heard within its reach, half as far through a wall or a shut door
// (the listener decides that).
struct Noise {
  eng::Vec3 at{0};
  float reach = 0;    // metres
  double time = 0;    // game time it was made
  std::string what;   // "steps", "door", "item", "kit"
  uint64_t id = 0;    // in the order made; the steps keep 0
};

class Noises : public eng::Service {
 public:
  explicit Noises(eng::World& world) : Service(world) {}

  // A sound made once, now.
  void make(const eng::Vec3& at, float reach, std::string what);
  // The player's steps this frame (reach 0 when he stands still).
  void steps(const eng::Vec3& at, float reach);

  // Every sound made after the one numbered `after`, and the player's steps while he walks.
  std::vector<Noise> since(uint64_t after) const;
  uint64_t last() const { return next_ - 1; }
  const Noise& currentSteps() const { return steps_; }

  void sceneUnloading() override;

  // How long a sound is kept for the listeners that ask less often than every frame.
  static constexpr double kKept = 2;

 private:
  double now() const;
  std::vector<Noise> made_;
  uint64_t next_ = 1;
  Noise steps_{eng::Vec3(0), 0, 0, "steps"};
};

// How far what the player does with his hands is heard, in metres.
namespace noise {
constexpr float kDoorOpened = 6;
constexpr float kDoorShut = 9;  // a door swung shut slams
constexpr float kItem = 4;
constexpr float kKit = 5;
}  // namespace noise

// The same for callers that do not want to name the service: nothing when there is no world
// service yet (a test without the player's pieces).
void makeNoise(eng::World& world, const eng::Vec3& at, float reach, const char* what);
