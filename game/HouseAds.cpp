#include "game/HouseAds.h"

#include "engine/core/world.h"
#include "game/HouseAdCard.h"

using namespace eng;

namespace {
HouseAdCard* findCard(World& world) {
  SceneObject* o = world.find("HouseAd");
  return o ? o->getComponent<HouseAdCard>() : nullptr;
}
}  // namespace

class HouseAds::Ad : public LoadedAd {
 public:
  Ad(World& world, int card) : world_(world), card_(card) {}
  bool canShow() const override {
    const HouseAdCard* card = findCard(world_);
    return !used_ && card && !card->showing();
  }
  void show() override {
    HouseAdCard* card = canShow() ? findCard(world_) : nullptr;
    // The events may destroy this ad (its owner loads the next one), so they are taken first.
    if (!card || !card->present(card_, [closed = onClosed] {
          if (closed) closed();
        })) {
      if (onFailedToShow) onFailedToShow(AdError{"the house ad card cannot be shown now"});
      return;
    }
    used_ = true;
    if (onShown) onShown();
  }
  void destroy() override {
    used_ = true;
    onShown = nullptr;
    onClosed = nullptr;
    onFailedToShow = nullptr;
  }

 private:
  World& world_;
  int card_;
  bool used_ = false;
};

void HouseAds::initialize(std::function<void()> done) {
  if (done) done();
}

void HouseAds::load(AdFormat, const std::string&, AdLoaded done) {
  if (!done) return;
  HouseAdCard* card = findCard(world_);
  if (!card || card->cardCount() == 0) {
    done(nullptr, AdError{"no house ad card in this scene"});
    return;
  }
  done(std::make_shared<Ad>(world_, nextCard_++), std::nullopt);
}
