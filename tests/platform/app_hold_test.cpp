#include "engine/platform/app_hold.h"

#include <gtest/gtest.h>

using namespace eng;
using K = InputEvent::Kind;

namespace {

InputEvents events(std::initializer_list<K> kinds) {
  InputEvents out;
  for (K k : kinds) out.push_back(InputEvent{.kind = k});
  return out;
}

}  // namespace

TEST(AppHold, HoldsWhileMinimisedOrUnfocusedAndOnlyThen) {
  struct Step {
    std::initializer_list<K> kinds;
    bool held, changed;
  };
  // A phone's screen turned off sends both; coming back sends both again, in either order.
  const Step steps[] = {
      {{K::KeyDown}, false, false},
      {{K::FocusLost}, true, true},
      {{K::Minimised}, true, false},
      {{K::Restored}, true, false},  // still not in front of the player
      {{K::FocusGained}, false, true},
      {{K::Minimised, K::Restored}, false, false},  // both in one frame: nothing to hold
  };
  AppHold hold;
  for (const Step& s : steps) {
    EXPECT_EQ(hold.update(events(s.kinds)), s.changed);
    EXPECT_EQ(hold.held(), s.held);
  }
}
