/*
 * While captions are on, checks a list of audio sources every frame and turns the first match into
 * text on a label. onFrame renews that list at intervals, asks heard() for an entry and hands its
 * caption to show(), which keeps shown_ and the label in step. The option is cached in on_, so
 * Refresh has to run after it changes.
 */
#include "ui/SoundCaptions.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"
#include "game/PlayerOptions.h"

using namespace eng;

void SoundCaptions::SoundCaption::describe(RecordBuilder<SoundCaption>& r) {
  r.field("clip", &SoundCaption::clip).notEmpty();
  r.field("caption", &SoundCaption::caption);
  r.field("onlyBehind", &SoundCaption::onlyBehind);
}

ENG_COMPONENT(SoundCaptions) {
  t.field("captionText", &SoundCaptions::captionText);
  t.field("listener", &SoundCaptions::listener);
  t.field("captions", &SoundCaptions::captions);
  t.field("hearingDistance", &SoundCaptions::hearingDistance);
  t.field("lingerTime", &SoundCaptions::lingerTime);
  t.op("Refresh", &SoundCaptions::Refresh);
}

namespace {
// Enemies make their sources when they wake; a second is soon enough to notice a new one.
constexpr double kScanInterval = 1;
}  // namespace

void SoundCaptions::onStart() {
  if (!listener) listener = world().findWithTag("Player");
  Refresh();
}

void SoundCaptions::Refresh() {
  on_ = options::read(options::kCaptions);
  // onFrame returns early while captions are off, so a caption still on screen has to be cleared
  // here.
  if (!on_) show("");
}

void SoundCaptions::show(const std::string& caption) {
  shown_ = caption;
  if (captionText) captionText->text = caption;
}

const SoundCaptions::SoundCaption* SoundCaptions::heard() const {
  // Captions are the outer loop, so their order in the list sets the priority, not the order of
  // the sources.
  for (const SoundCaption& entry : captions)
    for (const Ref<AudioSource>& source : sources_) {
      if (!source || !source->isActiveAndEnabled() || !source->clip || source->clip->name != entry.clip ||
          !source->isPlaying())
        continue;
      // Without a position to compare, the matching clip alone is enough.
      if (source->spatialBlend <= 0 || !listener) return &entry;
      const Vec3 away = source->transform().position() - listener->transform().position();
      if (glm::length(away) > hearingDistance) continue;
      // A source 3 m straight behind gives a dot product of -3 and passes; one exactly beside
      // gives 0 and is skipped.
      if (entry.onlyBehind && glm::dot(away, listener->transform().forward()) >= 0) continue;
      return &entry;
    }
  return nullptr;
}

void SoundCaptions::onFrame() {
  if (!on_) return;
  const double now = world().time().realTime();
  if (now >= nextScan_) {
    sources_.clear();
    for (AudioSource* source : world().findComponents<AudioSource>()) sources_.emplace_back(source);
    nextScan_ = now + kScanInterval;
  }
  if (const SoundCaption* entry = heard()) {
    show(entry->caption);
    // Pushed forward on every frame the sound is heard: last heard at 10 s with a linger of 2, the
    // caption goes at 12 s.
    heardUntil_ = now + lingerTime;
  } else if (!shown_.empty() && now >= heardUntil_) {
    show("");
  }
}
