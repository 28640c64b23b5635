#pragma once
// Waits that end at a moment on a clock, handed back earliest first and, when several end at
// the same moment, in the order they began (replays rely on it). The waits sit in a wheel of
// slots 1/64 s wide, each holding the waits that end in it on any turn of the wheel: a frame
// looks at the slot or two its clock went through rather than at every wait, and nothing is
// allocated once the slots have grown to the game's usual number of waits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

template <class Payload>
class TimerWheel {
 public:
  // `frame` is the frame the wait began in: it is never handed back in that frame.
  void add(double due, int64_t frame, const Payload& payload) {
    // A moment already past waits in the slot of now, which the next look starts from.
    const int64_t slot = std::max(slotOf(due), cursor_);
    slots_[index(slot)].push_back({due, frame, order_++, payload});
  }

  // Calls `fire(payload)` for every wait ended by `now` and not begun in `frame`. Waits begun
  // by those calls are kept for a later look, even those already due.
  template <class Fire>
  void fireDue(double now, int64_t frame, Fire&& fire) {
    const int64_t last = slotOf(now);
    int64_t first = cursor_;
    // The clock went back, or leapt over a whole turn: look at every slot once.
    if (last < first || last - first >= kSlots) first = last - (kSlots - 1);
    cursor_ = last;
    firing_.clear();
    for (int64_t s = first; s <= last; ++s) {
      std::vector<Entry>& slot = slots_[index(s)];
      for (size_t i = 0; i < slot.size();) {
        if (slot[i].due <= now && slot[i].frame != frame) {
          firing_.push_back(slot[i]);
          slot[i] = slot.back();
          slot.pop_back();
        } else {
          ++i;
        }
      }
    }
    std::sort(firing_.begin(), firing_.end(), [](const Entry& a, const Entry& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Entry& e : firing_) fire(e.payload);
  }

 private:
  static constexpr int64_t kSlots = 512;
  static constexpr double kSlotsPerSecond = 64;
  struct Entry {
    double due;
    int64_t frame;
    uint64_t order;
    Payload payload;
  };
  static int64_t slotOf(double t) {
    // Far-off moments (an endless wait) all share the last slot there is.
    constexpr double kFurthest = 1e15;
    const double s = t * kSlotsPerSecond;
    if (!(s < kFurthest)) return int64_t(kFurthest);
    return s > -kFurthest ? int64_t(std::floor(s)) : -int64_t(kFurthest);
  }
  static size_t index(int64_t slot) { return size_t(((slot % kSlots) + kSlots) % kSlots); }

  std::array<std::vector<Entry>, kSlots> slots_;
  std::vector<Entry> firing_;
  int64_t cursor_ = 0;  // the slot of the last look: every earlier slot has nothing due in it
  uint64_t order_ = 0;
};

}  // namespace eng
