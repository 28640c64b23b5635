/*
 * Plays clips through OpenAL, either on an output device or on a loopback device that renders into
 * memory. A voice is only bookkeeping: it borrows an OpenAL source from a limited pool while
 * something sounds, and a busy pool may take that source back for a more important sound. Clips
 * are uploaded once and their buffers shared between sources. Gain and direction are computed by
 * spatialMix rather than OpenAL, and update() applies them to live sources, returns finished ones
 * to the pool and frees buffers of dead clips. OpenAL calls need the context made current first.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/spatial.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// A one-shot riding on a voice. Its source becomes 0 when stolen, and update() then drops the
// entry. Holding the clip keeps its buffer from being freed while it plays.
struct Sound {
  std::shared_ptr<const AudioClip> clip;
  ALuint source = 0;
  float volumeScale = 1.f;
};

struct Voice {
  std::shared_ptr<const AudioClip> clip;
  VoiceSettings settings;
  Vec3 position{0, 0, 0};
  ALuint source = 0;  // the main clip's source, 0 while it is silent
  float pendingStart = 0;
  bool paused = false;
  // Set for sounds at a point, whose voice id nobody outside holds; update() erases the voice once
  // its source is gone.
  bool freeWhenDone = false;
  std::vector<Sound> oneShots;
};

// An uploaded clip. The weak pointer lets the clip die while cached, and shows when an entry
// belongs to a dead clip.
struct Buffer {
  std::weak_ptr<const AudioClip> clip;
  ALuint id = 0;
};

ALint stateOf(ALuint source) {
  // Source 0 means the sound has no source, which callers treat as stopped.
  if (!source) return AL_STOPPED;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

// State shared by both backends. Each source made is either in freeSources or owned by exactly one
// voice or one-shot, so sourcesMade less the free count gives the number in use.
struct OpenALBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  bool floatBuffers = false;
  // Replaced by the device's mono source count when it reports one, and lowered by acquire() if
  // OpenAL refuses earlier.
  int sourceLimit = 64;
  int sourcesMade = 0;
  std::vector<ALuint> freeSources;
  std::unordered_map<VoiceId, Voice> voices;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  VoiceId next = 1;
  Vec3 listenerPosition{0, 0, 0};
  Quat listenerRotation{1, 0, 0, 0};
  bool warnedFormat = false;
  bool held = false;
  // Sources that hold(true) paused, so that hold(false) does not wake those a voice had paused
  // itself.
  std::vector<ALuint> heldSources;

  ~Impl() {
    if (!context) return;
    makeCurrent();
    for (auto& [id, v] : voices) {
      // Releasing puts every source in freeSources, so the single delete below covers them all.
      // Sources go before buffers because OpenAL refuses to delete a buffer still attached to one.
      // The context is then let go before it is destroyed, and the device is closed last.
      release(v.source);
      for (Sound& o : v.oneShots) release(o.source);
    }
    if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
    for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  void makeCurrent() const {
    // The current context is shared by the whole process, so another backend may have switched it
    // since the last call.
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  bool setUp(ALCdevice* dev, const ALCint* attributes, std::string& error) {
    device = dev;
    context = alcCreateContext(device, attributes);
    if (!context) {
      error = "cannot create an OpenAL context";
      return false;
    }
    makeCurrent();
    // Distance and Doppler effects are turned off, since spatialMix already accounts for distance
    // and OpenAL would apply it twice.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.f);
    floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    ALCint monoSources = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &monoSources);
    if (monoSources > 0) sourceLimit = monoSources;
    return true;
  }

  Voice* find(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }
  const Voice* find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }

  ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      // The key is a bare address, which a new clip may reuse after the old one died. An expired
      // entry is therefore deleted and uploaded afresh instead of playing the old sound.
      if (!it->second.clip.expired()) return it->second.id;
      alDeleteBuffers(1, &it->second.id);
      buffers.erase(it);
    }
    ALenum format = 0;
    if (clip->channels == 1) format = floatBuffers ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_MONO16;
    if (clip->channels == 2) format = floatBuffers ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_STEREO16;
    // The format stays 0 for anything but mono or stereo. The warning appears once per backend,
    // not once per clip.
    if (!format || clip->samples.empty() || clip->sampleRate <= 0) {
      if (!warnedFormat) log::warning(fmt::format("Audio: clip \"{}\" cannot be played ({} channels, {} samples)",
                                                  clip->name, clip->channels, clip->samples.size()));
      warnedFormat = true;
      return 0;
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (floatBuffers) {
      alBufferData(id, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(float)),
                   clip->sampleRate);
    } else {
      std::vector<int16_t> pcm(clip->samples.size());
      // Without float support samples become 16-bit, clamped first so that loud ones do not wrap:
      // 0.5 becomes 16384 and 1.5 becomes 32767.
      for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip->samples[i], -1.f, 1.f) * 32767.f));
      alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = {clip, id};
    return id;
  }

  // Returns a source to the pool and zeroes the owner's handle through the reference, so the owner
  // cannot touch it after reuse. Detaching the buffer allows that buffer to be deleted later.
  void release(ALuint& source) {
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources.push_back(source);
    source = 0;
  }

  // The least important sounding source at or below `priority`, taken from its owner.
  ALuint steal(int priority) {
    ALuint* victim = nullptr;
    // A higher number is less important. For a request at 128 the search starts from 127, so
    // voices at 128 or 200 qualify, 200 wins, and one at 100 is left alone. Among equals the first
    // one met is taken.
    int worst = priority - 1;
    for (auto& [id, v] : voices) {
      if (v.source && v.settings.priority > worst) {
        worst = v.settings.priority;
        victim = &v.source;
      }
      for (Sound& o : v.oneShots)
        if (o.source && v.settings.priority > worst) {
          worst = v.settings.priority;
          victim = &o.source;
        }
    }
    if (!victim) return 0;
    release(*victim);
    // release() has just pushed the victim, so the last entry is that source.
    ALuint s = freeSources.back();
    freeSources.pop_back();
    return s;
  }

  // Tries the pool first, then a new source, then stealing. Returns 0 when every sounding source
  // is more important than the request.
  ALuint acquire(int priority) {
    ALuint s = 0;
    if (!freeSources.empty()) {
      s = freeSources.back();
      freeSources.pop_back();
    } else if (sourcesMade < sourceLimit) {
      // Clears any earlier error, so the check below reports on alGenSources alone.
      alGetError();
      alGenSources(1, &s);
      if (alGetError() == AL_NO_ERROR) {
        ++sourcesMade;
      } else {
        // OpenAL gave out before the expected limit; remembering that sends later requests
        // straight to stealing.
        sourceLimit = sourcesMade;
        s = 0;
      }
    }
    if (!s) s = steal(priority);
    if (!s) return 0;
    // Positions are relative to the listener because spatialMix returns a direction already turned
    // into the listener's frame, and zero rolloff keeps OpenAL from changing the gain.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    alSourcei(s, AL_LOOPING, AL_FALSE);
    return s;
  }

  void place(ALuint source, const Voice& v, float volumeScale) const {
    if (!source) return;
    const SpatialMix mix = spatialMix(v.settings, v.position, listenerPosition, listenerRotation);
    alSourcef(source, AL_GAIN, std::clamp(mix.gain * volumeScale, 0.f, 1.f));
    // OpenAL accepts only a positive pitch, so zero and negative values play at 0.01.
    alSourcef(source, AL_PITCH, std::clamp(v.settings.pitch, 0.01f, 8.f));
    // OpenAL looks down -z; ours looks down +z.
    alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
  }

  // Starts `clip` on a fresh source; 0 when it cannot sound.
  ALuint start(const std::shared_ptr<const AudioClip>& clip, const Voice& v, float volumeScale, bool loop, float offset) {
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return 0;
    const ALuint s = acquire(v.settings.priority);
    if (!s) return 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Gain, pitch and direction are set before playing, so the first samples are not heard with
    // values left by the source's previous user.
    place(s, v, volumeScale);
    if (offset > 0) alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
    return s;
  }

  // Ends everything on the voice, one-shots included, and forgets the pause and pending start. The
  // voice itself and its clip remain, so it can play again.
  void stopVoice(Voice& v) {
    release(v.source);
    for (Sound& o : v.oneShots) release(o.source);
    v.oneShots.clear();
    v.paused = false;
    v.pendingStart = 0;
  }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::openDevice(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no OpenAL output device";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (!impl->setUp(device, nullptr, error)) {
    // setUp fails only without a context, and the Impl destructor then returns early, so the
    // device is closed here.
    alcCloseDevice(device);
    impl->device = nullptr;
    return nullptr;
  }
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::string OpenALBackend::deviceName() const {
  const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
  return n ? n : "";
}

int OpenALBackend::sourcesInUse() const { return impl_->sourcesMade - static_cast<int>(impl_->freeSources.size()); }

VoiceId OpenALBackend::createVoice() {
  const VoiceId id = impl_->next++;
  impl_->voices[id] = Voice{};
  return id;
}

void OpenALBackend::destroyVoice(VoiceId id) {
  Voice* v = impl_->find(id);
  if (!v) return;
  impl_->makeCurrent();
  impl_->stopVoice(*v);
  impl_->voices.erase(id);
}

void OpenALBackend::setClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  Voice* v = impl_->find(id);
  if (!v || v->clip == clip) return;
  impl_->makeCurrent();
  // Only the main clip stops; one-shots hold their own clips and go on.
  impl_->release(v->source);
  v->paused = false;
  v->pendingStart = 0;
  v->clip = std::move(clip);
}

void OpenALBackend::configure(VoiceId id, const VoiceSettings& settings) {
  Voice* v = impl_->find(id);
  if (!v) return;
  // Looping is changed on the live source at once, as place() does not set it. Volume, pitch and
  // the rest wait for the next update().
  if (v->source && settings.loop != v->settings.loop) {
    impl_->makeCurrent();
    alSourcei(v->source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  }
  v->settings = settings;
}

void OpenALBackend::setPosition(VoiceId id, const Vec3& position) {
  if (Voice* v = impl_->find(id)) v->position = position;
}

void OpenALBackend::play(VoiceId id) {
  Voice* v = impl_->find(id);
  if (!v || !v->clip) return;
  if (v->paused) {
    resume(id);
    return;
  }
  impl_->makeCurrent();
  // Giving up the old source first lets start() pick it up again, so restarting a clip works even
  // with the pool used up.
  impl_->release(v->source);
  v->source = impl_->start(v->clip, *v, 1.f, v->settings.loop, v->pendingStart);
  v->pendingStart = 0;
}

void OpenALBackend::playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
  Voice* v = impl_->find(id);
  if (!v || !clip) return;
  impl_->makeCurrent();
  const ALuint s = impl_->start(clip, *v, volumeScale, false, 0.f);
  // A one-shot that got no source is dropped, not queued.
  if (s) v->oneShots.push_back({std::move(clip), s, volumeScale});
}

void OpenALBackend::hold(bool held) {
  // A second hold(true) would find nothing playing and clear the list, leaving the held sources
  // paused for good.
  if (held == impl_->held) return;
  impl_->held = held;
  impl_->makeCurrent();
  // Source by source rather than pausing the device: a loopback device mixes whenever it is
  // asked to, paused or not. Only what was playing starts again.
  if (held) {
    impl_->heldSources.clear();
    for (auto& [id, v] : impl_->voices) {
      if (stateOf(v.source) == AL_PLAYING) impl_->heldSources.push_back(v.source);
      for (Sound& o : v.oneShots)
        if (stateOf(o.source) == AL_PLAYING) impl_->heldSources.push_back(o.source);
    }
    for (ALuint s : impl_->heldSources) alSourcePause(s);
  } else {
    // A source that was stopped during the hold is no longer paused and stays silent.
    for (ALuint s : impl_->heldSources)
      if (stateOf(s) == AL_PAUSED) alSourcePlay(s);
    impl_->heldSources.clear();
  }
}

void OpenALBackend::pause(VoiceId id) {
  Voice* v = impl_->find(id);
  if (!v || !isPlaying(id)) return;
  impl_->makeCurrent();
  if (stateOf(v->source) == AL_PLAYING) alSourcePause(v->source);
  for (Sound& o : v->oneShots)
    if (stateOf(o.source) == AL_PLAYING) alSourcePause(o.source);
  // One flag covers the main clip and the one-shots, and resume() restarts whichever of their
  // sources are paused.
  v->paused = true;
}

void OpenALBackend::resume(VoiceId id) {
  Voice* v = impl_->find(id);
  if (!v || !v->paused) return;
  impl_->makeCurrent();
  if (stateOf(v->source) == AL_PAUSED) {
    // A time set during the pause was only stored, so it is applied just before the source
    // continues.
    if (v->pendingStart > 0) alSourcef(v->source, AL_SEC_OFFSET, v->pendingStart);
    alSourcePlay(v->source);
  }
  for (Sound& o : v->oneShots)
    if (stateOf(o.source) == AL_PAUSED) alSourcePlay(o.source);
  v->paused = false;
  v->pendingStart = 0;
}

void OpenALBackend::stop(VoiceId id) {
  Voice* v = impl_->find(id);
  if (!v) return;
  impl_->makeCurrent();
  impl_->stopVoice(*v);
}

bool OpenALBackend::isPlaying(VoiceId id) const {
  const Voice* v = impl_->find(id);
  if (!v) return false;
  impl_->makeCurrent();
  if (stateOf(v->source) == AL_PLAYING) return true;
  for (const Sound& o : v->oneShots)
    if (stateOf(o.source) == AL_PLAYING) return true;
  return false;
}

float OpenALBackend::time(VoiceId id) const {
  const Voice* v = impl_->find(id);
  if (!v) return 0.f;
  impl_->makeCurrent();
  const ALint state = stateOf(v->source);
  // A pending start wins over the source's own offset, so a time set while paused is reported at
  // once. A silent voice reports where it would start.
  if (v->pendingStart > 0 || (state != AL_PLAYING && state != AL_PAUSED)) return v->pendingStart;
  ALfloat t = 0;
  alGetSourcef(v->source, AL_SEC_OFFSET, &t);
  return t;
}

void OpenALBackend::setTime(VoiceId id, float seconds) {
  Voice* v = impl_->find(id);
  if (!v) return;
  seconds = std::clamp(seconds, 0.f, v->clip ? v->clip->length() : 0.f);
  impl_->makeCurrent();
  // Only a playing source is moved directly; otherwise the time waits for play() or resume().
  if (!v->paused && stateOf(v->source) == AL_PLAYING)
    alSourcef(v->source, AL_SEC_OFFSET, seconds);
  else
    v->pendingStart = seconds;
}

void OpenALBackend::playAtPoint(std::shared_ptr<const AudioClip> clip, const Vec3& position, float volume) {
  if (!clip) return;
  const VoiceId id = createVoice();
  // The reference stays valid through play(), which adds no voices and removes none.
  Voice& v = impl_->voices[id];
  v.settings = pointSoundSettings(volume);
  v.position = position;
  v.freeWhenDone = true;
  v.clip = std::move(clip);
  play(id);
  // If no source was available the voice goes now, since the caller never learns its id.
  if (!v.source) impl_->voices.erase(id);
}

void OpenALBackend::setListener(const Vec3& position, const Quat& rotation) {
  impl_->listenerPosition = position;
  impl_->listenerRotation = rotation;
}

void OpenALBackend::sounding(std::vector<SoundingClip>& out) const {
  if (impl_->held) return;
  impl_->makeCurrent();
  for (const auto& [id, v] : impl_->voices) {
    if (stateOf(v.source) == AL_PLAYING) out.push_back({v.clip.get(), v.position, v.settings});
    for (const Sound& o : v.oneShots) {
      if (stateOf(o.source) != AL_PLAYING) continue;
      SoundingClip s{o.clip.get(), v.position, v.settings};
      s.settings.volume *= o.volumeScale;
      out.push_back(s);
    }
  }
}

// The time step is unused because OpenAL keeps its own clock.
void OpenALBackend::update(float) {
  Impl& m = *impl_;
  m.makeCurrent();
  for (auto it = m.voices.begin(); it != m.voices.end();) {
    Voice& v = it->second;
    // Paused sources are not stopped, so they keep their place in the pool through a pause or a
    // hold.
    if (v.source && stateOf(v.source) == AL_STOPPED) m.release(v.source);
    std::erase_if(v.oneShots, [&](Sound& o) {
      // An entry without a source was stolen from, and goes the same way as a finished one.
      if (o.source && stateOf(o.source) != AL_STOPPED) return false;
      m.release(o.source);
      return true;
    });
    if (v.freeWhenDone && !v.source) {
      it = m.voices.erase(it);
      continue;
    }
    // Volume, pitch, voice position and listener changes reach sounding sources here, which is why
    // their setters only store values.
    m.place(v.source, v, 1.f);
    for (Sound& o : v.oneShots) m.place(o.source, v, o.volumeScale);
    ++it;
  }
  // Runs after the voices, because erasing one above may have dropped the last reference to its
  // clip.
  for (auto it = m.buffers.begin(); it != m.buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = m.buffers.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- loopback ------------------------------------------------------------------------------

LoopbackBackend::LoopbackBackend(std::unique_ptr<Impl> impl) : OpenALBackend(std::move(impl)) {}

std::unique_ptr<LoopbackBackend> LoopbackBackend::open(int sampleRate, std::string& error, int sources) {
  // Asked without a device, since the extension is what makes opening one possible.
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
  if (!device) {
    error = "cannot open an OpenAL loopback device";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device, "alcRenderSamplesSOFT"));
  // Pairs of name and value ended by 0: stereo float output at the requested rate, with HRTF off
  // so that it does not filter the mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
  if (!impl->renderSamples || !impl->setUp(device, attributes, error)) {
    if (error.empty()) error = "the OpenAL loopback device cannot render";
    // Once a context exists the Impl destructor closes the device; without one it has to be closed
    // here.
    if (!impl->context) {
      alcCloseDevice(device);
      impl->device = nullptr;
    }
    return nullptr;
  }
  // The caller can lower the limit but not raise it past the device's; zero or less leaves it
  // alone.
  if (sources > 0) impl->sourceLimit = std::min(impl->sourceLimit, sources);
  return std::unique_ptr<LoopbackBackend>(new LoopbackBackend(std::move(impl)));
}

// Mixes the next frames into out, which needs room for two floats per frame. Playback advances by
// the frames rendered, not by real time.
void LoopbackBackend::renderInto(float* out, int frames) {
  if (frames <= 0) return;
  impl_->makeCurrent();
  impl_->renderSamples(impl_->device, out, frames);
}

std::vector<float> LoopbackBackend::render(int frames) {
  // Left and right are interleaved, so 480 frames give 960 floats. A negative count gives an empty
  // result.
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
  renderInto(out.data(), frames);
  return out;
}

}  // namespace eng
