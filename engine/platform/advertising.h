#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/service.h"

namespace eng {

// Full-screen advertising, the way a phone's ad service offers it: initialise once, load an ad
// of a format for an ad unit, then show the loaded ad, which tells how it went through its
// events. Every callback and event is delivered on the main thread.
enum class AdFormat { Interstitial, AppOpen };

struct AdError {
  std::string message;
};

// One loaded ad. Its owner destroys it before loading the next of its format.
class LoadedAd {
 public:
  virtual ~LoadedAd() = default;
  virtual bool canShow() const = 0;
  // Raises onShown and later onClosed, or onFailedToShow.
  virtual void show() = 0;
  // Releases the ad; it shows nothing and raises nothing afterwards.
  virtual void destroy() = 0;

  std::function<void()> onShown;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToShow;
};

// The callback of a load: the ad, or none and why.
using AdLoaded = std::function<void(std::shared_ptr<LoadedAd>, std::optional<AdError>)>;

class AdProvider {
 public:
  virtual ~AdProvider() = default;
  virtual std::string name() const = 0;
  // `done` runs once, when the provider is ready.
  virtual void initialize(std::function<void()> done) = 0;
  // `done` runs exactly once per load.
  virtual void load(AdFormat format, const std::string& adUnit, AdLoaded done) = 0;
};

// The world's advertising provider. With none installed, loads fail with a message and the
// game plays on without ads.
class Advertising : public Service {
 public:
  using Service::Service;
  void install(std::unique_ptr<AdProvider> provider) { provider_ = std::move(provider); }
  AdProvider* provider() const { return provider_.get(); }

  std::string name() const;
  void initialize(std::function<void()> done);
  void load(AdFormat format, const std::string& adUnit, AdLoaded done);

  // Moments no ad may interrupt (an item held close up, a puzzle's camera): each is held by its
  // owner, so a moment ended twice or never begun cannot end someone else's.
  void holdQuiet(const void* owner, bool held);
  bool quiet() const { return !quietOwners_.empty(); }

 private:
  std::unique_ptr<AdProvider> provider_;
  std::set<const void*> quietOwners_;
};

}  // namespace eng
