#pragma once

namespace eng::shaders {

// A triangle that covers the view, for every post-processing pass.
extern const char* const kFullScreenVertex;
extern const char* const kBloomPrefilterFragment;
extern const char* const kBloomDownFragment;
extern const char* const kVignetteShape;  // needs no version line: it goes after one
extern const char* const kBloomUpFragment;
extern const char* const kDepthOfFieldFragment;
// Comes without its "#version" line, so that the lines that choose its features can go after it.
extern const char* const kCompositeFragment;

}  // namespace eng::shaders
