#pragma once
#include "engine/platform/advertising.h"

namespace eng {
class World;
}

// The game's advertising provider: house ads, shown on the card of the scene object named
// "HouseAd". Nothing leaves the machine; an ad loads at once when the card is there.
class HouseAds : public eng::AdProvider {
 public:
  explicit HouseAds(eng::World& world) : world_(world) {}
  std::string name() const override { return "HouseAds"; }
  void initialize(std::function<void()> done) override;
  void load(eng::AdFormat format, const std::string& adUnit, eng::AdLoaded done) override;

 private:
  class Ad;
  eng::World& world_;
  int nextCard_ = 0;
};
