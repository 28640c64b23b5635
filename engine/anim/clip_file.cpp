/*
 * Loads animation clips by name and keeps them in a cache shared between threads. clips::find
 * looks in the cache first, then reads the clip's own JSON file through parseClip or takes the
 * animation from a glTF model, and hands each caller a separate copy. parseClip stops at the first
 * fault, returning null with a message that says where it lies; find logs that message and
 * remembers the failure as a null entry.
 */
#include "engine/anim/clip_file.h"

#include "engine/core/file_read.h"
#include "engine/core/content.h"
#include "engine/core/json_depth.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/gltf_clips.h"
#include "engine/core/log.h"
#include "engine/scene/gltf_document.h"

namespace eng {

namespace {

using nlohmann::json;

// Tangents from the neighbouring keys: straight segments, or one smooth line through the keys
// (flat at both ends).
Curve curveThrough(const std::vector<std::pair<float, float>>& points, bool smooth) {
  const size_t n = points.size();
  std::vector<CurveKey> keys(n);
  auto slope = [&](size_t a, size_t b) {
    float dt = points[b].first - points[a].first;
    // Keys at the same time give a flat slope instead of a division by zero.
    return dt > 0 ? (points[b].second - points[a].second) / dt : 0.f;
  };
  for (size_t i = 0; i < n; ++i) {
    keys[i].time = points[i].first;
    keys[i].value = points[i].second;
    float in = i > 0 ? slope(i - 1, i) : 0.f;
    float out = i + 1 < n ? slope(i, i + 1) : 0.f;
    if (smooth) {
      // For keys (0, 0), (1, 2), (3, 2) the middle tangent is (2 - 0) / (3 - 0) = 0.67 on both
      // sides. Straight segments would give it 2 coming in and 0 going out.
      float both = i > 0 && i + 1 < n ? slope(i - 1, i + 1) : 0.f;
      in = out = both;
    }
    keys[i].inTangent = in;
    keys[i].outTangent = out;
  }
  return Curve(std::move(keys));
}

bool readChannel(const json& j, const std::string& where, Vec3Curve& out, std::string& error) {
  // A channel is either a bare list of keys or an object holding "keys" and perhaps
  // "interpolation"; `keys` points at the list in both forms. `out` is written only when the whole
  // channel is good.
  const json* keys = &j;
  bool smooth = false;
  if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end()) {
      error = where + ": needs \"keys\"";
      return false;
    }
    keys = &*it;
    if (auto in = j.find("interpolation"); in != j.end()) {
      if (*in == "smooth") smooth = true;
      else if (*in != "linear") {
        error = where + ".interpolation: expected \"linear\" or \"smooth\", found " + in->dump();
        return false;
      }
    }
  }
  if (!keys->is_array() || keys->empty()) {
    error = where + ": expected a non-empty list of keys [time, x, y, z]";
    return false;
  }
  std::vector<std::pair<float, float>> axis[3];
  // Low enough that the first key passes the rising test, leaving only t < 0 to refuse it.
  float previous = -1e30f;
  for (size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    bool numbers = k.is_array() && k.size() == 4 &&
                   std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); });
    if (!numbers) {
      error = where + ": key " + std::to_string(i) + " is " + k.dump() + ", expected [time, x, y, z]";
      return false;
    }
    float t = k[0].get<float>();
    if (t < 0 || t <= previous) {
      error = where + ": key " + std::to_string(i) + " has time " + log::num(t) +
              "; times must start at 0 or later and rise from key to key";
      return false;
    }
    previous = t;
    // One key [t, x, y, z] is split into a point on each of three curves, which therefore share
    // their key times.
    for (int a = 0; a < 3; ++a) axis[a].emplace_back(t, k[a + 1].get<float>());
  }
  out = {curveThrough(axis[0], smooth), curveThrough(axis[1], smooth), curveThrough(axis[2], smooth)};
  return true;
}

bool readArgument(const json& j, Argument& out) {
  // The order matters: is_number also holds for integers, so they are tested first and 3 stays an
  // int while 3.0 becomes a float. Null means no argument; a list or an object is refused.
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer()) out = j.get<int>();
  else if (j.is_number()) out = j.get<float>();
  else if (j.is_string()) out = j.get<std::string>();
  else if (j.is_null()) out = std::monostate{};
  else return false;
  return true;
}

bool readWrapMode(const json& j, WrapMode& out) {
  // "default" is left out on purpose of the accepted names, so a file has to name a real
  // behaviour. A value that is not a string matches none of them, and `out` is then unchanged.
  for (WrapMode m : {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever})
    if (j == wrapModeName(m)) {
      out = m;
      return true;
    }
  return false;
}


// find holds this through the whole load, so two threads asking for one clip do not both read it.
// It is not recursive: nothing called during a load may call find or forget.
std::mutex gCacheMutex;  // background scene loads read clips too
// A null value marks a clip that failed to load. std::less<> allows lookup by string_view without
// building a string.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> gCache;

}  // namespace

std::shared_ptr<AnimationClip> parseClip(std::string_view text, std::string name, std::string& error) {
  // Comments are allowed in clip files, unlike in animator controllers.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  // Done before any message below dumps part of the document, since dumping recurses into nested
  // values.
  if (nestedDeeperThan(doc)) {
    error = fmt::format("nested more than {} deep", kMaxJsonDepth);
    return nullptr;
  }
  if (!doc.is_object()) {
    error = "expected an object with \"tracks\"";
    return nullptr;
  }
  // Negative tells the AnimationClip constructor to take the length from the last key.
  float length = -1;
  if (auto it = doc.find("length"); it != doc.end()) {
    if (!it->is_number() || it->get<float>() < 0) {
      error = "length: expected a number of seconds, found " + it->dump();
      return nullptr;
    }
    length = it->get<float>();
  }
  WrapMode wrap = WrapMode::Once;
  if (auto it = doc.find("wrapMode"); it != doc.end() && !readWrapMode(*it, wrap)) {
    error = "wrapMode: expected \"once\", \"loop\", \"pingPong\" or \"clampForever\", found " + it->dump();
    return nullptr;
  }

  std::vector<TransformTrack> tracks;
  auto tracksIt = doc.find("tracks");
  // Tracks may be missing altogether, which leaves a clip with only a length and events.
  if (tracksIt != doc.end() && !tracksIt->is_array()) {
    error = "tracks: expected a list";
    return nullptr;
  }
  if (tracksIt != doc.end()) {
    for (size_t i = 0; i < tracksIt->size(); ++i) {
      const json& t = (*tracksIt)[i];
      const std::string where = "tracks[" + std::to_string(i) + "]";
      if (!t.is_object()) {
        error = where + ": expected an object";
        return nullptr;
      }
      TransformTrack track;
      if (auto p = t.find("path"); p != t.end()) {
        if (!p->is_string()) {
          error = where + ".path: expected a string";
          return nullptr;
        }
        track.path = p->get<std::string>();
      }
      struct Slot {
        const char* key;
        std::optional<Vec3Curve>* into;
      };
      // Each channel is optional; one the file leaves out stays empty in the track, so sample
      // gives no value for it.
      for (Slot slot : {Slot{"position", &track.position}, Slot{"rotation", &track.rotation},
                        Slot{"scale", &track.scale}}) {
        auto c = t.find(slot.key);
        if (c == t.end()) continue;
        Vec3Curve curve;
        if (!readChannel(*c, where + "." + slot.key, curve, error)) return nullptr;
        *slot.into = std::move(curve);
      }
      tracks.push_back(std::move(track));
    }
  }

  // Built before the events are read, because their times are checked against its length, which
  // may come from the tracks.
  auto clip = std::make_shared<AnimationClip>(std::move(name), std::move(tracks), length, wrap);
  if (auto ev = doc.find("events"); ev != doc.end()) {
    if (!ev->is_array()) {
      error = "events: expected a list";
      return nullptr;
    }
    for (size_t i = 0; i < ev->size(); ++i) {
      const json& e = (*ev)[i];
      const std::string where = "events[" + std::to_string(i) + "]";
      AnimationEvent event;
      // For anything but an object both iterators are set to end(), and the is_object test in the
      // condition is made before they are looked at.
      auto time = e.is_object() ? e.find("time") : e.end();
      auto op = e.is_object() ? e.find("operation") : e.end();
      if (!e.is_object() || time == e.end() || !time->is_number() || op == e.end() || !op->is_string() ||
          op->get<std::string>().empty()) {
        error = where + ": expected {\"time\": seconds, \"operation\": name}";
        return nullptr;
      }
      event.time = time->get<float>();
      event.operation = op->get<std::string>();
      // Both ends are allowed: in a clip of 1.5 seconds an event at 1.5 is accepted and one at 1.6
      // refused.
      if (event.time < 0 || event.time > clip->length()) {
        error = where + ": time " + log::num(event.time) + " lies outside the clip (0 to " +
                log::num(clip->length()) + ")";
        return nullptr;
      }
      if (auto a = e.find("argument"); a != e.end() && !readArgument(*a, event.argument)) {
        error = where + ".argument: expected an int, a float, a string or a bool";
        return nullptr;
      }
      // addEvent puts the event in its place by time, so a file may list events in any order.
      clip->addEvent(std::move(event));
    }
  }
  return clip;
}

namespace clips {

std::string pathOf(std::string_view name) { return contentPath("anims/" + std::string(name) + ".json"); }

std::shared_ptr<AnimationClip> find(std::string_view name) {
  std::lock_guard lock(gCacheMutex);
  auto it = gCache.find(name);
  if (it == gCache.end()) {
    std::shared_ptr<const AnimationClip> loaded;
    const std::string path = pathOf(name);
    std::string error;
    std::optional<std::string> text;
    // The last slash divides model from animation: "a/b/walk" is "walk" in the model "a/b". The
    // model is tried only if the clip has no JSON file of its own.
    const size_t slash = name.rfind('/');
    if (!isContentName(name)) {
      log::error(fmt::format("Animation clip \"{}\": a clip is named by {}", name, kContentNameRule));
    } else if (slash != std::string_view::npos && isMissingFileError(path) && gltf::exists(name.substr(0, slash))) {
      // "doctor/walk": the animation "walk" in the model content/models/doctor.glb.
      if (auto doc = gltf::find(name.substr(0, slash))) {
        loaded = clipFromGltf(*doc, name.substr(slash + 1), error);
        if (!loaded) log::error(fmt::format("Animation clip \"{}\" ({}): {}", name, gltf::pathOf(name.substr(0, slash)), error));
      }
    } else if (text = readWholeFile(path, error); !text) {
      log::error(fmt::format("Animation clip \"{}\": {}", name, error));
    } else {
      loaded = parseClip(*text, std::string(name), error);
      if (!loaded) log::error(fmt::format("Animation clip \"{}\" ({}): {}", name, path, error));
    }
    // A failure is remembered too, so that a bad file is reported once, not at every use.
    it = gCache.emplace(std::string(name), std::move(loaded)).first;
  }
  // The caller gets a copy, so renaming it or adding events leaves the cached clip as it was; the
  // keyframes are shared, which keeps the copy cheap.
  return it->second ? std::make_shared<AnimationClip>(*it->second) : nullptr;
}

// The next find of any name loads it again, including names that had failed. Clips already handed
// out are unaffected, as each holds its own share of the keyframes.
void forget() {
  std::lock_guard lock(gCacheMutex);
  gCache.clear();
}

}  // namespace clips

}  // namespace eng
