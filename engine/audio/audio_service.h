#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/service.h"

namespace eng {

class AudioSource;
class AudioListener;

// Where a placed sound comes from, as the listener would say it: within 45 degrees of where he
// faces, more than 120 degrees away, or to a side. Around: a flat sound, or one straight above
// or below him.
enum class Bearing { Around, Ahead, Left, Right, Behind };

// A sound with a caption that the listener hears now.
struct HeardCaption {
  const std::string* caption = nullptr;  // the clip's, alive while the clip is
  Bearing bearing = Bearing::Around;
  float gain = 0;  // how loud it reaches him
};

// Below this a sound is too faint to caption (about -34 dB).
inline constexpr float kFaintestHeard = 0.02f;

// Owns the sound output of a world. It opens OpenAL on the default device; with no device it
// warns once and runs silent. Under tests (ASYLUM_TEST set) it starts on the capture backend,
// and a test may install the loopback one. After the frame's camera moves, it hands every
// source's place and settings and the listener's pose to the backend.
class AudioService : public Service {
 public:
  explicit AudioService(World& world);
  ~AudioService() override;
  int order() const override { return 200; }

  AudioBackend& backend() { return *backend_; }
  template <class B>
  B* backendAs() {
    return dynamic_cast<B*>(backend_.get());
  }
  // Replaces the backend; every source falls silent and takes a fresh voice on its next play.
  template <class B>
  B& install(std::unique_ptr<B> backend) {
    B& ref = *backend;
    replaceBackend(std::move(backend));
    return ref;
  }

  // A sound placed in the world that frees itself when it ends.
  void playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float volume = 1.f);

  // The listener that hears: the last one enabled; null when there is none.
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

  // Fills `out` with the captioned sounds the listener hears: flat ones, and placed ones within
  // their source's maxDistance; none loud enough under kFaintestHeard. Nothing without a listener.
  void heardCaptions(std::vector<HeardCaption>& out);

  // The application went to the background (or came back): all sound stands still meanwhile.
  void hold(bool held);
  bool held() const { return held_; }

  void lateFrame() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  void replaceBackend(std::unique_ptr<AudioBackend> backend);
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void listenerEnabled(AudioListener& listener);
  void listenerDisabled(AudioListener& listener);

  std::unique_ptr<AudioBackend> backend_;
  bool held_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<SoundingClip> sounding_;
};

}  // namespace eng
