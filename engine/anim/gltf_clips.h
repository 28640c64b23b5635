#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/clip.h"

namespace eng {

struct GltfDocument;

// The animation of that name in a model's file as a clip of the same name, its tracks on the
// paths its nodes have below the skeleton (or from the file's top, for nodes of no skin), so
// that it moves the joints a skinned renderer builds. How it plays and its events come from
// the animation's "clip" extra, written as a clip file without tracks
// ({"wrapMode": "loop", "events": [...]}, see clip_file.h). Null with `error` when there is no
// such animation or its extra cannot be read.
std::shared_ptr<AnimationClip> clipFromGltf(const GltfDocument& doc, std::string_view animation, std::string& error);

}  // namespace eng
