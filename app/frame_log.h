#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/frame_pacer.h"

namespace eng {
class World;
}

// Writes one line for every frame shown in a window, so that anyone can take the frame rate of
// a stretch of play: seconds since the log began, milliseconds since the last frame was shown
// (counted at the swap, so it is what the player sees), milliseconds of the game's own work in
// that frame (its step and the swap, without the pacer's wait), draw calls, triangles, the
// share of the 3D view's size drawn, and the scene.
class FrameLog {
 public:
  // Null, with the reason on stderr, when the file cannot be written.
  static std::unique_ptr<FrameLog> open(const std::string& path);

  // Before the frame's step: its work is counted from here.
  void beginFrame(eng::FramePacer::Clock::time_point now) { workBegan_ = now; }
  // Just after the swap.
  void frameShown(eng::FramePacer::Clock::time_point now, const eng::World& world);
  // The loop stood still (the game held): the next frame is not measured from the last.
  void restart() { shown_ = false; }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  eng::FramePacer::Clock::time_point began_{}, lastShown_{}, workBegan_{};
  bool shown_ = false;
};
