#pragma once
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/math.h"

namespace eng {

// One value of an effect override. Only values whose override flag is set take part in the
// blend between volumes; the others stay at the effect's default.
template <class T>
struct PostParam {
  T value;
  bool overrideState = false;
  PostParam(T v) : value(v) {}  // NOLINT: a default reads best as `PostParam<float> x = 0`
  void override(T v) {
    value = v;
    overrideState = true;
  }
};

// Base of every effect a profile can hold; an inactive override is skipped by the blend. Each
// effect lists its values once, by name, in `eachValue`: f(name, a's value, b's value) for two
// overrides side by side, which blending and reading a scene's profile both walk.
struct PostOverride {
  bool active = true;
};

struct FilmGrain : PostOverride {
  enum class Type { Thin1, Thin2, Medium1, Medium2, Medium3, Medium4, Medium5, Medium6, Large1, Large2 };
  PostParam<Type> type = Type::Thin1;
  PostParam<float> intensity = 0;   // 0..1
  PostParam<float> response = 0.8f; // 0..1: how much bright areas shed the grain

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("type", a.type, b.type);
    f("intensity", a.intensity, b.intensity);
    f("response", a.response, b.response);
  }
};

struct ColorAdjustments : PostOverride {
  PostParam<float> postExposure = 0;  // stops
  PostParam<float> contrast = 0;      // -100..100
  PostParam<float> saturation = 0;    // -100..100
  PostParam<Color> colorFilter = Color(1, 1, 1, 1);

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("postExposure", a.postExposure, b.postExposure);
    f("contrast", a.contrast, b.contrast);
    f("saturation", a.saturation, b.saturation);
    f("colorFilter", a.colorFilter, b.colorFilter);
  }
};

struct Vignette : PostOverride {
  PostParam<Color> color = Color(0, 0, 0, 1);
  PostParam<Vec2> center = Vec2(0.5f, 0.5f);
  PostParam<float> intensity = 0;     // 0..1
  PostParam<float> smoothness = 0.2f; // 0..1

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("color", a.color, b.color);
    f("center", a.center, b.center);
    f("intensity", a.intensity, b.intensity);
    f("smoothness", a.smoothness, b.smoothness);
  }
};

struct LensDistortion : PostOverride {
  PostParam<float> intensity = 0;     // -1..1: negative pinches, positive bulges
  PostParam<float> scale = 1;

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("intensity", a.intensity, b.intensity);
    f("scale", a.scale, b.scale);
  }
};

struct ChromaticAberration : PostOverride {
  PostParam<float> intensity = 0;     // 0..1

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("intensity", a.intensity, b.intensity);
  }
};

struct Bloom : PostOverride {
  PostParam<float> threshold = 0.9f;
  PostParam<float> intensity = 0;
  PostParam<float> scatter = 0.7f;    // 0..1: how far the glow spreads
  PostParam<Color> tint = Color(1, 1, 1, 1);

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("threshold", a.threshold, b.threshold);
    f("intensity", a.intensity, b.intensity);
    f("scatter", a.scatter, b.scatter);
    f("tint", a.tint, b.tint);
  }
};

struct DepthOfField : PostOverride {
  enum class Mode { Off, Gaussian, Bokeh };
  PostParam<Mode> mode = Mode::Off;
  PostParam<float> gaussianStart = 10;
  PostParam<float> gaussianEnd = 30;
  PostParam<float> gaussianMaxRadius = 1;
  PostParam<float> focusDistance = 10;
  PostParam<float> focalLength = 50;   // millimetres
  PostParam<float> aperture = 5.6f;    // f-stops
  PostParam<int> bladeCount = 5;
  PostParam<float> bladeCurvature = 1;
  PostParam<float> bladeRotation = 0;

  template <class A, class B, class F>
  static void eachValue(A& a, B& b, F&& f) {
    f("mode", a.mode, b.mode);
    f("gaussianStart", a.gaussianStart, b.gaussianStart);
    f("gaussianEnd", a.gaussianEnd, b.gaussianEnd);
    f("gaussianMaxRadius", a.gaussianMaxRadius, b.gaussianMaxRadius);
    f("focusDistance", a.focusDistance, b.focusDistance);
    f("focalLength", a.focalLength, b.focalLength);
    f("aperture", a.aperture, b.aperture);
    f("bladeCount", a.bladeCount, b.bladeCount);
    f("bladeCurvature", a.bladeCurvature, b.bladeCurvature);
    f("bladeRotation", a.bladeRotation, b.bladeRotation);
  }
};

// A named set of effect overrides, at most one of each kind. Volumes point at profiles;
// several volumes may share one.
class PostProfile {
 public:
  explicit PostProfile(std::string name = "Profile") : name(std::move(name)) {}
  PostProfile(const PostProfile& other);
  PostProfile& operator=(const PostProfile&) = delete;

  std::string name;

  template <class O>
  O* get() const {
    return std::get<std::unique_ptr<O>>(overrides_).get();
  }
  template <class O>
  bool has() const {
    return get<O>() != nullptr;
  }
  // The existing override, or a new one with no value overridden.
  template <class O>
  O& add() {
    auto& slot = std::get<std::unique_ptr<O>>(overrides_);
    if (!slot) slot = std::make_unique<O>();
    return *slot;
  }
  template <class O>
  void remove() {
    std::get<std::unique_ptr<O>>(overrides_).reset();
  }

 private:
  std::tuple<std::unique_ptr<FilmGrain>, std::unique_ptr<ColorAdjustments>, std::unique_ptr<Vignette>,
             std::unique_ptr<LensDistortion>, std::unique_ptr<ChromaticAberration>, std::unique_ptr<Bloom>,
             std::unique_ptr<DepthOfField>>
      overrides_;
};

}  // namespace eng
