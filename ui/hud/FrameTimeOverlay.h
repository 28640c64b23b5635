#pragma once
#include <string>

#include "engine/core/component.h"

namespace eng {
class Text;
}

// The developer build's corner readout, so that a player's "it stutters" can be seen: the frame
// time (mean and worst of the last half second) and frame rate, the last frame's draw calls and
// triangles, the share of the frame the simulation took (the step without its drawing), and the
// share of the screen's size the 3D view is drawn at, which the pixel budget moves.
class FrameTimeOverlay : public eng::Component {
 public:
  static constexpr double kWindow = 0.5;  // real seconds each reading covers

  const std::string& reading() const { return reading_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  eng::Ref<eng::Text> label_;
  std::string reading_;
  double spanSeconds_ = 0, worstSeconds_ = 0, simulationSeconds_ = 0;
  int frames_ = 0;
};
