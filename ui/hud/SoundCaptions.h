#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/core/component.h"

namespace eng {
class Text;
}  // namespace eng

// Captions of the sounds the player hears, for players who cannot hear them: one line for each
// sound that has a caption (its recipe's, see content/sounds), saying from which side a placed
// one comes ("[heavy footsteps behind you]"). A line stays whole a moment after its sound
// stops, then fades; no more than maxLines at once, the one heard longest ago giving way.
// Shown only while the player has captions on.
class SoundCaptions : public eng::Component {
 public:
  struct Line {
    std::string text;  // as shown: "[a door slams to your left]"
    float alpha = 1;   // 1 while heard and for holdTime after, then down to 0 over fadeTime
    std::string caption;  // the sound's own: "a door slams"
    eng::Bearing bearing = eng::Bearing::Around;
    double lastHeard = 0;  // real time
    float gain = 0;        // how loud it was when last heard
  };

  // Tunable.
  eng::Ref<eng::Text> captionText;  // the lines go here, oldest on top, in its colour
  int maxLines = 3;
  float holdTime = 1.5f;  // real seconds
  float fadeTime = 1.f;   // real seconds

  // Reads the player's choice again (the settings panel changed it).
  void Refresh();
  // Oldest first.
  const std::vector<Line>& lines() const { return lines_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  // Brings the sound's line up to date; false when it has none.
  bool hearAgain(const eng::HeardCaption& sound, double now);
  void hearNew(const eng::HeardCaption& sound, double now);
  void show(double now);

  bool on_ = false;
  std::vector<eng::HeardCaption> heard_;
  std::vector<Line> lines_;
  std::string text_;
};
