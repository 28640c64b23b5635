#include "engine/anim/gltf_clips.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/clip_file.h"
#include "engine/core/json_depth.h"
#include "engine/scene/gltf_document.h"

namespace eng {

namespace {

// Straight lines between keys, as the file's LINEAR keys mean; a STEP key holds until the next.
Curve linearCurve(const GltfChannel& c, int axis) {
  std::vector<CurveKey> keys;
  for (size_t i = 0; i < c.times.size(); ++i) {
    const float v = c.values[i][axis];
    if (c.step) {
      if (i > 0) keys.push_back({std::max(c.times[i] - 1e-4f, keys.back().time + 1e-6f), c.values[i - 1][axis], 0, 0});
      keys.push_back({c.times[i], v, 0, 0});
      continue;
    }
    const float out = i + 1 < c.times.size() ? (c.values[i + 1][axis] - v) / (c.times[i + 1] - c.times[i]) : 0.f;
    keys.push_back({c.times[i], v, keys.empty() ? 0.f : keys.back().outTangent, out});
  }
  return Curve(std::move(keys));
}

Vec3Curve vecCurve(const GltfChannel& c) { return {linearCurve(c, 0), linearCurve(c, 1), linearCurve(c, 2)}; }

// The path a clip moves a node by: from the top joint of the skin it is in, or from the file's
// top for a node of no skin.
std::string trackPath(const GltfDocument& doc, int node) {
  std::vector<bool> joint(doc.nodes.size(), false);
  for (const GltfSkin& s : doc.skins)
    for (int j : s.joints) joint[j] = true;
  if (!joint[node]) return doc.pathOf(node);
  int top = node;
  while (doc.nodes[top].parent >= 0 && joint[doc.nodes[top].parent]) top = doc.nodes[top].parent;
  return doc.pathOf(node, doc.nodes[top].parent);
}

}  // namespace

std::shared_ptr<AnimationClip> clipFromGltf(const GltfDocument& doc, std::string_view animation, std::string& error) {
  const GltfAnimation* a = nullptr;
  for (const GltfAnimation& candidate : doc.animations)
    if (candidate.name == animation) a = &candidate;
  if (!a) {
    error = "has no animation \"" + std::string(animation) + "\"";
    return nullptr;
  }
  std::map<int, TransformTrack> byNode;
  for (const GltfChannel& c : a->channels) {
    TransformTrack& t = byNode[c.node];
    t.path = trackPath(doc, c.node);
    switch (c.path) {
      case GltfChannel::Path::Translation: t.position = vecCurve(c); break;
      case GltfChannel::Path::Scale: t.scale = vecCurve(c); break;
      case GltfChannel::Path::Rotation: {
        QuatKeys q;
        q.times = c.times;
        q.step = c.step;
        for (const Vec4& v : c.values) q.values.push_back(glm::normalize(Quat(v.w, v.x, v.y, v.z)));
        t.orientation = std::move(q);
        break;
      }
    }
  }
  std::vector<TransformTrack> tracks;
  for (auto& [node, t] : byNode) tracks.push_back(std::move(t));
  const AnimationClip keyed(a->name, std::move(tracks));
  // The extra is read as a clip file whose length, unless it gives one, is the keys'.
  nlohmann::json extra = nlohmann::json::parse(a->settings.empty() ? "{}" : a->settings, nullptr, false);
  if (nestedDeeperThan(extra)) {
    error = "animation \"" + a->name + "\", its \"clip\" extra nests too deep";
    return nullptr;
  }
  if (extra.is_object() && !extra.contains("length")) extra["length"] = keyed.length();
  std::shared_ptr<AnimationClip> settings = parseClip(extra.is_object() ? extra.dump() : a->settings, a->name, error);
  if (!settings) {
    error = "animation \"" + a->name + "\", its \"clip\" extra: " + error;
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>(a->name, keyed.tracks(), settings->length(), settings->wrapMode());
  for (const AnimationEvent& e : settings->events()) clip->addEvent(e);
  return clip;
}

}  // namespace eng
