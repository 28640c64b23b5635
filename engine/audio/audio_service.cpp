#include "engine/audio/audio_service.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/capture_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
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
}  // namespace

AudioService::AudioService(World& world) : Service(world), backend_(openDefaultBackend()) {}

AudioService::~AudioService() {
  for (AudioSource* s : sources_) {
    s->service_ = nullptr;
    s->voice_ = 0;
  }
}

void AudioService::replaceBackend(std::unique_ptr<AudioBackend> backend) {
  for (AudioSource* s : sources_) {
    s->voice_ = 0;
    s->voiceClip_.reset();
  }
  backend_ = std::move(backend);
  if (held_) backend_->hold(true);
}

void AudioService::hold(bool held) {
  held_ = held;
  backend_->hold(held);
}

void AudioService::playClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float volume) {
  backend_->playAtPoint(clip, position, volume);
}

void AudioService::add(AudioSource& source) { sources_.push_back(&source); }

void AudioService::remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioService::listenerEnabled(AudioListener& listener) {
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioService::listenerDisabled(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioService::lateFrame() {
  if (AudioListener* l = listener()) backend_->setListener(l->transform().position(), l->transform().rotation());
  for (AudioSource* s : sources_)
    if (s->isActiveAndEnabled()) s->sync();
  backend_->update(world().time().unscaledDelta());
}

}  // namespace eng
