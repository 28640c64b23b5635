#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/registry.h"

namespace eng {

// What a clip does once its time runs past its length.
enum class WrapMode {
  Default,       // whatever the clip says (a clip saying Default plays once)
  Once,          // stops at the end and rewinds
  Loop,          // starts over
  PingPong,      // runs back and forth
  ClampForever,  // keeps playing, held on its last pose
};

// A point in a clip that calls a named operation on the animated object's components.
struct AnimationEvent {
  float time = 0;
  std::string operation;
  Argument argument;
};

// Three curves read together: a position, Euler angles in degrees, or a scale.
struct Vec3Curve {
  Curve x, y, z;
  Vec3 evaluate(float t) const { return {x.evaluate(t), y.evaluate(t), z.evaluate(t)}; }
  float endTime() const;
};

// Rotations as a modelling tool keys them: a quaternion a key, turned the short way between
// keys (or held until the next one), as glTF files carry them.
struct QuatKeys {
  std::vector<float> times;  // rising
  std::vector<Quat> values;
  bool step = false;
  Quat evaluate(float t) const;
  float endTime() const { return times.empty() ? 0.f : times.back(); }
};

// The keyframes of one object of the animated hierarchy.
struct TransformTrack {
  std::string path;  // empty: the animated object itself; "Hinge/Panel": a descendant
  std::optional<Vec3Curve> position, rotation, scale;
  std::optional<QuatKeys> orientation;  // instead of Euler `rotation`, from a model's file
};

// A track's pose at one time.
struct TrackPose {
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
};

// A named animation: transform tracks, a length and wrap mode, and events. Copies share the
// keyframes but not the events, so that whoever adds events at run time adds them to their own
// copy only.
class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, std::vector<TransformTrack> tracks, float length = -1,
                WrapMode wrapMode = WrapMode::Once);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  float length() const { return length_; }
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode m) { wrapMode_ = m; }

  const std::vector<TransformTrack>& tracks() const { return *tracks_; }
  TrackPose sample(const TransformTrack& track, float time) const;

  // Kept in time order; events at one time fire in the order they were added.
  void addEvent(AnimationEvent event);
  const std::vector<AnimationEvent>& events() const { return events_; }

 private:
  std::string name_;
  std::shared_ptr<const std::vector<TransformTrack>> tracks_ =
      std::make_shared<const std::vector<TransformTrack>>();
  float length_ = 0;
  WrapMode wrapMode_ = WrapMode::Once;
  std::vector<AnimationEvent> events_;
};

// Where in the clip a state's running time falls, for sampling.
float clipTime(double time, float length, WrapMode mode);

// Appends the events whose moments lie in the stretch of running time from `from` to `to`
// (either direction): the end it moves to is included, the start only when `includeStart`
// (the first stretch after starting). A looping clip passes each event once per cycle, a
// ping-pong clip once each way.
void eventsPassed(const AnimationClip& clip, WrapMode mode, double from, double to,
                  bool includeStart, std::vector<AnimationEvent>& out);

const char* wrapModeName(WrapMode mode);

}  // namespace eng
