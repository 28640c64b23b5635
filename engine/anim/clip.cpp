/*
 * Samples animation clips and finds the events they pass. A state's running time grows without
 * wrapping: clipTime folds it into the clip for AnimationClip::sample, while eventsPassed lays the
 * events out along the unfolded time, so that a step across a loop's end misses none of them.
 * Tracks are fixed once a clip is constructed; events can be added later and stay sorted by time.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A frame that spans more cycles than this (a huge speed, a long stall) fires only the last
// ones; nobody can tell the difference and the loop stays bounded.
constexpr int kMaxCyclesPerStretch = 64;
}  // namespace

Quat QuatKeys::evaluate(float t) const {
  if (times.empty()) return Quat(1, 0, 0, 0);
  if (t <= times.front()) return values.front();
  if (t >= times.back()) return values.back();
  // upper_bound finds the first key later than t. The two returns above keep t strictly between
  // the first and last key, so i - 1 and i are both valid and the time between them is above zero.
  const size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  const Quat& a = values[i - 1];
  if (step) return a;
  Quat b = values[i];
  // A quaternion and its negative are the same rotation; flipping one keeps the turn on the
  // shorter arc.
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(glm::slerp(a, b, (t - times[i - 1]) / (times[i] - times[i - 1])));
}

float Vec3Curve::endTime() const { return std::max({x.endTime(), y.endTime(), z.endTime()}); }

AnimationClip::AnimationClip(std::string name, std::vector<TransformTrack> tracks, float length,
                             WrapMode wrapMode)
    : name_(std::move(name)),
      tracks_(std::make_shared<const std::vector<TransformTrack>>(std::move(tracks))),
      wrapMode_(wrapMode) {
  // A given length wins, even when it is zero or shorter than the keys. A negative one means the
  // time of the latest key in any channel.
  if (length >= 0) {
    length_ = length;
    return;
  }
  for (const auto& t : *tracks_)
    for (const auto* c : {&t.position, &t.rotation, &t.scale})
      if (*c) length_ = std::max(length_, (*c)->endTime());
  for (const auto& t : *tracks_)
    if (t.orientation) length_ = std::max(length_, t.orientation->endTime());
}

TrackPose AnimationClip::sample(const TransformTrack& track, float time) const {
  TrackPose pose;
  if (track.position) pose.position = track.position->evaluate(time);
  if (track.rotation) pose.rotation = eulerToQuat(track.rotation->evaluate(time));
  // Comes after the Euler rotation so that it wins if a track has both. Channels a track lacks
  // stay empty in the pose, which differs from a zero position or a unit scale.
  if (track.orientation) pose.rotation = track.orientation->evaluate(time);
  if (track.scale) pose.scale = track.scale->evaluate(time);
  return pose;
}

void AnimationClip::addEvent(AnimationEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

float clipTime(double time, float length, WrapMode mode) {
  // Also keeps fmod below from dividing by zero.
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      // With length 2, time 5 gives 1 and time -0.5 gives 1.5; time 2 is already the start of the
      // next cycle, 0.
      double t = std::fmod(time, static_cast<double>(length));
      return static_cast<float>(t < 0 ? t + length : t);
    }
    case WrapMode::PingPong: {
      // A period is there and back: with length 2, time 3 is one second into the return and gives
      // 1.
      double period = 2.0 * length;
      double t = std::fmod(time, period);
      if (t < 0) t += period;
      return static_cast<float>(t > length ? period - t : t);
    }
    default:
      return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
  }
}

void eventsPassed(const AnimationClip& clip, WrapMode mode, double from, double to,
                  bool includeStart, std::vector<AnimationEvent>& out) {
  const auto& events = clip.events();
  if (events.empty()) return;
  const bool forward = to >= from;
  // Leaving out the start and taking in the end lets stretches join up: in 0 to 1 and then 1 to 2,
  // an event at 1 fires once.
  auto inside = [&](double m) {
    bool pastStart = forward ? m > from : m < from;
    bool beforeEnd = forward ? m <= to : m >= to;
    return (pastStart || (includeStart && m == from)) && beforeEnd;
  };

  struct Moment {
    double at;
    size_t index;
  };
  std::vector<Moment> hits;
  const double length = clip.length();
  const bool repeats = length > 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong);
  if (!repeats) {
    for (size_t i = 0; i < events.size(); ++i)
      if (inside(events[i].time)) hits.push_back({events[i].time, i});
  } else {
    const double period = mode == WrapMode::Loop ? length : 2 * length;
    const double lo = std::min(from, to), hi = std::max(from, to);
    auto last = static_cast<int64_t>(std::floor(hi / period));
    auto first = std::max(static_cast<int64_t>(std::floor(lo / period)), last - kMaxCyclesPerStretch);
    // With a loop of length 2, moving from 1.5 to 4.5 looks at cycles 0 to 2, and an event at 0.5
    // fires at 2.5 and 4.5.
    for (int64_t k = first; k <= last; ++k) {
      const double base = static_cast<double>(k) * period;
      for (size_t i = 0; i < events.size(); ++i) {
        const double e = events[i].time;
        if (inside(base + e)) hits.push_back({base + e, i});
        // On the way back; an event at either turning point is met only once.
        if (mode == WrapMode::PingPong && e > 0 && e < length && inside(base + period - e))
          hits.push_back({base + period - e, i});
      }
    }
  }
  // Hits were gathered cycle by cycle, not in the order of travel, which runs downwards when time
  // goes back. The stable sort keeps events at one moment in the order they were added.
  std::stable_sort(hits.begin(), hits.end(), [&](const Moment& a, const Moment& b) {
    return forward ? a.at < b.at : a.at > b.at;
  });
  for (const Moment& h : hits) out.push_back(events[h.index]);
}

// readWrapMode matches the text in clip files against these names, so changing one changes what
// the files may say.
const char* wrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Default: return "default";
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "pingPong";
    case WrapMode::ClampForever: return "clampForever";
  }
  return "?";
}

}  // namespace eng
