#pragma once
#include <string>
#include <vector>

#include "engine/platform/advertising.h"

namespace eng {

// An ad provider for tests: loads and shows succeed or fail on demand, and an ad on screen
// stays there until the test closes it.
class ScriptedAds : public AdProvider {
 public:
  struct Load {
    AdFormat format;
    std::string adUnit;
  };
  class Ad;

  std::string name() const override { return "ScriptedAds"; }
  void initialize(std::function<void()> done) override;
  void load(AdFormat format, const std::string& adUnit, AdLoaded done) override;

  // What the next loads and shows do.
  bool failLoads = false;
  bool failShows = false;
  // Loads answer at once unless held; held loads answer on completeLoads().
  bool holdLoads = false;
  void completeLoads();

  // Closes the ad on screen, if one is.
  void closeShowing();
  bool showing() const { return showing_ != nullptr; }

  int initializations = 0;
  std::vector<Load> loads;
  std::vector<AdFormat> shows;

 private:
  struct Pending {
    AdFormat format;
    AdLoaded done;
  };
  void answer(Pending p);
  std::vector<Pending> pending_;
  std::shared_ptr<Ad> showing_;
};

}  // namespace eng
