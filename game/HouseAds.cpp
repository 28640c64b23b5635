/*
 * Serves ads from the card in the scene, with no waiting: initialize() and load() answer within
 * the call. Each ad remembers a card number and can be shown once. Both formats are treated alike
 * and draw numbers from one counter.
 */
#include "game/HouseAds.h"

#include "engine/core/world.h"
#include "game/HouseAdCard.h"

using namespace eng;

class HouseAds::Ad : public LoadedAd {
 public:
  Ad(World& world, int card) : world_(world), card_(card) {}
  bool canShow() const override {
    const HouseAdCard* card = HouseAdCard::find(world_);
    // The card is looked up each time, not stored, since it may have gone since loading.
    return !used_ && card && !card->showing() && !world_.service<Advertising>().quiet();
  }
  void show() override {
    HouseAdCard* card = canShow() ? HouseAdCard::find(world_) : nullptr;
    // The events may destroy this ad (its owner loads the next one), so they are taken first.
    if (!card || !card->present(card_, [closed = onClosed] {
          if (closed) closed();
        })) {
      if (onFailedToShow)
        onFailedToShow(AdError{world_.service<Advertising>().quiet() ? "the player is in a close-up or a puzzle's camera"
                                                                      : "the house ad card cannot be shown now"});
      return;
    }
    // Marked after the card is up, so a refusal does not use up the ad.
    used_ = true;
    if (onShown) onShown();
  }
  void destroy() override {
    used_ = true;
    // Dropping the handlers ensures a released ad reports nothing more through them.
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
  HouseAdCard* card = HouseAdCard::find(world_);
  if (!card || card->cardCount() == 0) {
    done(nullptr, AdError{"no house ad card in this scene"});
    return;
  }
  // The counter just grows; present() wraps it to the number of cards.
  done(std::make_shared<Ad>(world_, nextCard_++), std::nullopt);
}
