#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class AudioSource;
class Text;
template <class R>
class RecordBuilder;
}  // namespace eng

// Captions for the sounds that matter, for players who cannot hear them: while a listed clip
// plays near the player (behind him, for those that say so), its caption is shown, and for a
// moment after. Shown only while the player has captions on.
class SoundCaptions : public eng::Component {
 public:
  struct SoundCaption {
    std::string clip;        // the clip's name ("sfx/door1_close")
    std::string caption;     // what is shown ("[a door slams]")
    bool onlyBehind = false; // only when the sound comes from behind the player
    static void describe(eng::RecordBuilder<SoundCaption>& r);
  };

  // Tunable.
  eng::Ref<eng::Text> captionText;
  eng::Ref<eng::SceneObject> listener;  // the object tagged "Player" when not set
  std::vector<SoundCaption> captions;   // the first that is heard wins
  float hearingDistance = 12;           // metres, for sounds placed in the world
  float lingerTime = 2;                 // real seconds a caption stays once the sound has stopped

  // Reads the player's choice again (the settings panel changed it).
  void Refresh();
  const std::string& shown() const { return shown_; }

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  const SoundCaption* heard() const;
  void show(const std::string& caption);

  bool on_ = false;
  std::vector<eng::Ref<eng::AudioSource>> sources_;
  double nextScan_ = 0;
  double heardUntil_ = 0;
  std::string shown_;
};
