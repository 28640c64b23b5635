#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/clip.h"

namespace eng {

// Clip files live under content/anims/<name>.json (// comments allowed):
//   {"length": 1.2, "wrapMode": "loop",
//    "tracks": [{"path": "Hinge", "rotation": [[0, 0, 0, 0], [1.2, 0, 90, 0]]},
//               {"path": "", "position": {"interpolation": "smooth",
//                                         "keys": [[0, 0, 0, 0], [0.6, 0, 0.1, 0], [1.2, 0, 0, 0]]}}],
//    "events": [{"time": 1.1, "operation": "OnAnimationEnd", "argument": 2}]}
// A key is [time, x, y, z]; rotations are Euler angles in degrees. "length" defaults to the last
// key, "wrapMode" (once, loop, pingPong, clampForever) to once, interpolation (linear, smooth) to
// linear. The argument of an event may be an int, a float, a string or a bool.

// The clip, or null with `error` saying what is wrong and where.
std::shared_ptr<AnimationClip> parseClip(std::string_view text, std::string name, std::string& error);

// Clips by name from content/anims, each file read once; a name "<model>/<animation>" that is
// no clip file there is the animation of a model under content/models (see gltf_clips.h). Every find hands out its own copy
// (sharing the keyframes), so events added to one do not reach the others.
namespace clips {
std::shared_ptr<AnimationClip> find(std::string_view name);
std::string pathOf(std::string_view name);
void forget();  // drops what has been read, so edited files are read again
}  // namespace clips

}  // namespace eng
