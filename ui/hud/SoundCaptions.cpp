#include "ui/hud/SoundCaptions.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/texts.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(SoundCaptions) {
  t.field("captionText", &SoundCaptions::captionText);
  t.field("maxLines", &SoundCaptions::maxLines).atLeast(1).atMost(8);
  t.field("holdTime", &SoundCaptions::holdTime).atLeast(0);
  t.field("fadeTime", &SoundCaptions::fadeTime).atLeast(0);
  t.op("Refresh", &SoundCaptions::Refresh);
}

namespace {

// The line as shown, in the language of the moment: the caption and from which side it comes.
std::string say(const std::string& caption, Bearing bearing) {
  const char* where = "caption.where.here";
  switch (bearing) {
    case Bearing::Left: where = "caption.where.left"; break;
    case Bearing::Right: where = "caption.where.right"; break;
    case Bearing::Behind: where = "caption.where.behind"; break;
    case Bearing::Around:
    case Bearing::Ahead: break;
  }
  return texts::format(where, tr(caption));
}

// A fading line is laid out again only when its alpha moves a step, not every frame.
constexpr float kAlphaSteps = 32;

int byte(float unit) { return static_cast<int>(std::lround(std::clamp(unit, 0.f, 1.f) * 255)); }

}  // namespace

void SoundCaptions::onStart() { Refresh(); }

void SoundCaptions::Refresh() {
  on_ = options::read(options::kCaptions);
  if (on_) return;
  lines_.clear();
  show(world().time().realTime());
}

// The sounds come loudest first, so of those with the same caption (two doors) the loudest
// says where it comes from.
bool SoundCaptions::hearAgain(const HeardCaption& sound, double now) {
  auto line = std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.caption == *sound.caption; });
  if (line == lines_.end()) return false;
  if (line->lastHeard == now) return true;
  line->lastHeard = now;
  line->gain = sound.gain;
  if (line->bearing != sound.bearing) {
    line->bearing = sound.bearing;
    line->text = say(line->caption, sound.bearing);
  }
  return true;
}

// With every line taken, a new sound takes the place of the one heard longest ago; while all of
// them are still heard, only of a quieter one, so that lines do not take turns frame by frame.
void SoundCaptions::hearNew(const HeardCaption& sound, double now) {
  if (hearAgain(sound, now)) return;
  if (static_cast<int>(lines_.size()) >= maxLines) {
    auto gone = std::min_element(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) {
      return a.lastHeard != b.lastHeard ? a.lastHeard < b.lastHeard : a.gain < b.gain;
    });
    if (gone->lastHeard == now && gone->gain >= sound.gain) return;
    lines_.erase(gone);
  }
  Line& line = lines_.emplace_back();
  line.caption = *sound.caption;
  line.bearing = sound.bearing;
  line.lastHeard = now;
  line.gain = sound.gain;
  line.text = say(line.caption, sound.bearing);
}

void SoundCaptions::onFrame() {
  if (!on_) return;
  const double now = world().time().realTime();
  world().service<AudioService>().heardCaptions(heard_);
  std::sort(heard_.begin(), heard_.end(), [](const HeardCaption& a, const HeardCaption& b) { return a.gain > b.gain; });
  for (const HeardCaption& sound : heard_) hearAgain(sound, now);
  for (const HeardCaption& sound : heard_) hearNew(sound, now);
  std::erase_if(lines_, [&](const Line& l) { return now - l.lastHeard > holdTime + fadeTime; });
  show(now);
}

void SoundCaptions::show(double now) {
  for (Line& line : lines_) {
    const double fading = now - line.lastHeard - holdTime;
    const float alpha = fading <= 0 ? 1.f : 1.f - static_cast<float>(fading / std::max(fadeTime, 1e-3f));
    line.alpha = std::ceil(std::max(alpha, 0.f) * kAlphaSteps) / kAlphaSteps;
  }
  if (!captionText) return;
  const Color c = captionText->color;
  text_.clear();
  for (const Line& line : lines_) {
    if (!text_.empty()) text_ += '\n';
    if (line.alpha >= 1)
      text_ += line.text;
    else
      fmt::format_to(std::back_inserter(text_), "<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", byte(c.r), byte(c.g),
                     byte(c.b), byte(line.alpha), line.text);
  }
  if (captionText->text != text_) captionText->text = text_;
}
