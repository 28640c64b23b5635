/*
 * Records loads and shows and answers them as the test's switches say. A load is answered at once
 * or queued until completeLoads, with a new Ad or an error. A shown Ad stays in showing_ until
 * closeShowing or its own destroy; it refers back to the provider, which must outlive it.
 */
#include "engine/platform/scripted_ads.h"

namespace eng {

class ScriptedAds::Ad : public LoadedAd, public std::enable_shared_from_this<Ad> {
 public:
  Ad(ScriptedAds& owner, AdFormat format) : owner_(owner), format_(format) {}
  bool canShow() const override { return !destroyed_ && !shown_; }
  void show() override {
    if (!canShow()) return;
    owner_.shows.push_back(format_);
    // A failed show leaves shown_ false, so the same ad can be tried again.
    if (owner_.failShows) {
      if (onFailedToShow) onFailedToShow(AdError{"scripted show failure"});
      return;
    }
    shown_ = true;
    owner_.showing_ = shared_from_this();
    if (onShown) onShown();
  }
  void destroy() override {
    destroyed_ = true;
    if (owner_.showing_.get() == this) owner_.showing_.reset();
  }
  void close() {
    if (!destroyed_ && onClosed) onClosed();
  }

 private:
  ScriptedAds& owner_;
  AdFormat format_;
  bool shown_ = false;
  bool destroyed_ = false;
};

void ScriptedAds::initialize(std::function<void()> done) {
  ++initializations;
  if (done) done();
}

void ScriptedAds::load(AdFormat format, const std::string& adUnit, AdLoaded done) {
  loads.push_back({format, adUnit});
  Pending p{format, std::move(done)};
  if (holdLoads) pending_.push_back(std::move(p));
  else answer(std::move(p));
}

void ScriptedAds::completeLoads() {
  std::vector<Pending> pending;
  // Swapped out first because a callback may start another load; if held, it waits for the next
  // call.
  pending.swap(pending_);
  for (Pending& p : pending) answer(std::move(p));
}

void ScriptedAds::answer(Pending p) {
  if (!p.done) return;
  if (failLoads) p.done(nullptr, AdError{"scripted load failure"});
  else p.done(std::make_shared<Ad>(*this, p.format), std::nullopt);
}

void ScriptedAds::closeShowing() {
  if (!showing_) return;
  // Moved out first, so showing() is already false inside onClosed and the ad outlives its
  // callback.
  std::shared_ptr<Ad> ad = std::move(showing_);
  ad->close();
}

}  // namespace eng
