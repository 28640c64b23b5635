/*
 * Connects a world's audio sources and listeners to one sound backend. Sources and listeners
 * register themselves here as plain pointers, and the last listener in the list is the one that
 * hears. Each late frame passes the listener's pose and the active sources' state to the backend
 * before updating it. Captions are worked out on request from what the backend reports as
 * sounding.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/spatial.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Without a device, a capture backend with recording off stands in, so backend_ is never null
// after construction.
std::unique_ptr<AudioBackend> openDefaultBackend() {
  if (std::getenv("ASYLUM_TEST")) return std::make_unique<CaptureBackend>();
  std::string error;
  if (auto device = OpenALBackend::openDevice(error)) {
    log::info("Audio: OpenAL on \"" + device->deviceName() + "\"");
    return device;
  }
  static bool warned = false;
  if (!warned) log::warning("Audio: " + error + "; the game runs without sound");
  warned = true;
  auto silent = std::make_unique<CaptureBackend>();
  silent->setRecording(false);
  return silent;
}

// Takes an offset in the listener's own axes, +z ahead and +x right. For (3, 0, 1) level is about
// 3.16; 1 is below 2.24 and above -1.58, so the answer is Right.
Bearing bearingOf(const Vec3& local) {
  const float across = std::abs(local.x), ahead = local.z;
  const float level = std::sqrt(across * across + ahead * ahead);
  // Mostly above or below: no side to name.
  if (level < 0.25f * glm::length(local)) return Bearing::Around;
  if (ahead >= level * 0.7071f) return Bearing::Ahead;  // cos 45
  if (ahead <= -level * 0.5f) return Bearing::Behind;   // cos 120
  return local.x > 0 ? Bearing::Right : Bearing::Left;
}
}  // namespace

AudioService::AudioService(World& world) : Service(world), backend_(openDefaultBackend()) {}

// Sources may outlive the service, so their pointer back to it and their voice are cleared.
AudioService::~AudioService() {
  for (AudioSource* s : sources_) {
    s->service_ = nullptr;
    s->voice_ = 0;
  }
}

void AudioService::replaceBackend(std::unique_ptr<AudioBackend> backend) {
  for (AudioSource* s : sources_) {
    // Voice ids belong to the backend that made them and mean nothing to the next one.
    s->voice_ = 0;
    s->voiceClip_.reset();
  }
  backend_ = std::move(backend);
  // A new backend knows nothing of an earlier hold, so it is passed on.
  if (held_) backend_->hold(true);
}

void AudioService::hold(bool held) {
  held_ = held;
  backend_->hold(held);
}

void AudioService::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float volume) {
  backend_->playAtPoint(clip, position, volume);
}

void AudioService::heardCaptions(std::vector<HeardCaption>& out) {
  out.clear();
  const AudioListener* l = listener();
  if (!l) return;
  const Vec3 at = l->transform().position();
  const Quat facing = l->transform().rotation();
  sounding_.clear();
  backend_->sounding(sounding_);
  for (const SoundingClip& s : sounding_) {
    if (!s.clip || s.clip->caption.empty()) continue;
    const float gain = spatialMix(s.settings, s.position, at, facing).gain;
    if (gain < kFaintestHeard) continue;
    HeardCaption heard{&s.clip->caption, Bearing::Around, gain};
    // Flat sounds skip the distance test and keep Around.
    if (s.settings.spatialBlend > 0) {
      const Vec3 offset = s.position - at;
      if (glm::length(offset) > s.settings.maxDistance) continue;
      // The inverse rotation turns the world offset into the listener's axes, as bearingOf
      // expects.
      heard.bearing = bearingOf(glm::inverse(facing) * offset);
    }
    out.push_back(heard);
  }
}

void AudioService::add(AudioSource& source) { sources_.push_back(&source); }

void AudioService::remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioService::listenerEnabled(AudioListener& listener) {
  // Erasing first moves a listener enabled again to the back without listing it twice.
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioService::listenerDisabled(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioService::lateFrame() {
  if (AudioListener* l = listener()) backend_->setListener(l->transform().position(), l->transform().rotation());
  for (AudioSource* s : sources_)
    if (s->isActiveAndEnabled()) s->sync();
  // The update comes last, so it works with this frame's positions, and it takes unscaled time.
  backend_->update(world().time().unscaledDelta());
}

}  // namespace eng
