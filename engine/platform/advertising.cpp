/*
 * Forwards to the installed provider; with none, both calls still run their callback, before they
 * return, so a waiting caller goes on.
 */
#include "engine/platform/advertising.h"

namespace eng {

std::string Advertising::name() const { return provider_ ? provider_->name() : "sin proveedor de anuncios"; }

void Advertising::initialize(std::function<void()> done) {
  if (provider_) provider_->initialize(std::move(done));
  else if (done) done();
}

void Advertising::load(AdFormat format, const std::string& adUnit, AdLoaded done) {
  if (provider_) provider_->load(format, adUnit, std::move(done));
  else if (done) done(nullptr, AdError{"no ad provider is installed"});
}

// A set, not a count: one release ends an owner's repeated holds.
void Advertising::holdQuiet(const void* owner, bool held) {
  if (held) quietOwners_.insert(owner);
  else quietOwners_.erase(owner);
}

}  // namespace eng
