#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

// Fits its own interface element into the part of the screen no notch, rounded corner or system
// bar covers, when it is made. With `followChanges` it fits it again whenever that part moves (a
// phone turned, a window resized), rather than keeping the first frame's fit.
class SafeAreaHandler : public eng::Component {
 public:
  bool followChanges = false;

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  void fit();
  eng::Vec2 fittedMin_{-1}, fittedMax_{-1};
};
