#pragma once

namespace eng {

// Chooses the share of the screen's size the 3D view is drawn at, so that frames keep to the
// time the frame rate asks for. A renderer's cost is mostly the pixels it fills, and they go
// with the square of the share: a phone with a 1440p screen draws the view at what its GPU
// affords, not at what its screen has. The interface is not its business: it is always drawn
// at the screen's own size.
class PixelBudget {
 public:
  // Below half size the picture falls apart; the frame rate then gives instead.
  static constexpr float kLeast = 0.5f;
  // The share moves in steps this big, so that the pictures it is drawn into are not made
  // again for every small change.
  static constexpr float kStep = 0.05f;

  // `most`: the share it may rise to (a software renderer is held at half size).
  explicit PixelBudget(float most = 1);

  // A frame was shown after `workSeconds` of the game's own work (its step and the swap, not
  // the pacer's wait), with `fps` frames a second asked for (0 or less: 60).
  void frameShown(double workSeconds, int fps);
  float scale() const { return scale_; }
  float most() const { return most_; }

 private:
  float most_, scale_;
  float wanted_;        // the share the recent frames ask for, before it is held to a step
  double average_ = -1;  // the work of the last few frames, smoothed
};

}  // namespace eng
