#pragma once

namespace eng::shaders {

// Scene surfaces come without their "#version" line, so that the lines that choose their
// features can go after it.
extern const char* const kSurfaceVertex;
// The bones that bend a skinned mesh (SKINNED), put in front of the vertex stages that take it.
extern const char* const kSkinning;
extern const char* const kSurfaceFragment;
// Depth only, for the flashlight's shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace eng::shaders
