/*
 * Copies a profile deeply: each override gets its own object, so changing the copy leaves the
 * source alone.
 */
#include "engine/render/frame/post_profile.h"

namespace eng {
namespace {
template <class O>
void copySlot(std::unique_ptr<O>& into, const std::unique_ptr<O>& from) {
  // An empty slot stays empty.
  into = from ? std::make_unique<O>(*from) : nullptr;
}
}  // namespace

PostProfile::PostProfile(const PostProfile& other) : name(other.name) {
  std::apply([&](auto&... mine) { std::apply([&](const auto&... theirs) { (copySlot(mine, theirs), ...); }, other.overrides_); },
             overrides_);
}

}  // namespace eng
