#pragma once
#include <map>
#include <string>

#include "engine/core/math.h"

namespace eng {
class World;
}

// How dangerous a night was, measured from the game's side while the bot plays it (the bot
// never reads it): the share of the night a hunter was aware of the player, the chases (an
// awareness of 3 s or more without a break), the blows he took, what killed him, how often he
// hid and whether he met the doctor (on screen within 15 m). One line sums it up.
class DangerWatch {
 public:
  void frame(eng::World& world);
  // "danger: night 412 s, aware 15 %, chases 4, blows 2, death none, hidden 3, doctor met yes"
  std::string summary() const;
  int chases() const { return chases_; }

  static constexpr double kChase = 3;
  static constexpr float kMet = 15;

 private:
  void noteDeath(eng::World& world);
  bool running_ = false;
  double start_ = 0, last_ = 0;
  double night_ = 0, aware_ = 0;
  int chases_ = 0, blows_ = 0, hidden_ = 0;
  int health_ = 100;
  bool wasHidden_ = false;
  bool doctorMet_ = false;
  std::string death_ = "none";
  std::string scene_;
  // Per hunter (by his object's name): since when he has been aware, and whether this
  // awareness is counted as a chase yet.
  struct Awareness {
    double since = -1;
    bool counted = false;
  };
  std::map<std::string, Awareness> hunters_;
};
