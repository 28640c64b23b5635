#pragma once
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct GradientColorKey {
  Color color;  // its alpha is ignored: alpha has keys of its own
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

// A colour ramp over 0..1 with separate colour and alpha keys. With no colour keys the colour
// is white, with no alpha keys the alpha is 1.
class Gradient {
 public:
  enum class Mode {
    Blend,  // linear between neighbouring keys
    Fixed,  // each key's value holds from just after the previous key up to its own time
  };

  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           Mode mode = Mode::Blend);

  // An opaque two-colour ramp.
  static Gradient between(const Color& from, const Color& to);

  // t is clamped to 0..1.
  Color evaluate(float t) const;

  void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  Mode mode = Mode::Blend;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace eng
