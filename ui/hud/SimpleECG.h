/*
 * Keeps the trace as two parallel arrays, a row and an opacity for each texture column, next to
 * the texture it is drawn into. Losses, gains and new totals of health come in through three small
 * methods that end in one call to UpdateHealth. The step that moves the trace on is declared apart
 * from the one that paints it, so the timer, scroll, mask and beat can run without drawing.
 * Tunable settings are public fields, while the running state stays private behind read-only
 * accessors.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "game/HealthDisplay.h"

namespace eng {
class RawImage;
}

// The HUD's heart monitor: a scrolling electrocardiogram drawn texel by texel into a small
// texture, its colour and pulse height following the player's health.
class SimpleECG : public HealthDisplay {
 public:
  static constexpr int texWidth = 256;
  static constexpr int texHeight = 64;

  // Tunable.
  eng::Ref<eng::RawImage> displayArea;
  eng::Color lineColor{0, 1, 0, 1};
  eng::Color lowHealthColor{1, 0, 0, 1};
  // Channels are fractions of 1, so the 8-bit values 235 and 4 are divided by 255, giving about
  // 0.92 and 0.016.
  eng::Color mediumHealthColor{1, 235.f / 255.f, 4.f / 255.f, 1};
  float lineThickness = 2;
  float amplitude = 40;
  float heartRate = 80;
  bool showLine = true;
  bool ignoreTimeScale = true;
  bool rightToLeft = true;
  bool enableSmallPeaks = true;
  int smallPeaksCount = 3;
  float smallPeakAmplitude = 0.2f;
  float smallPeakVariability = 0.3f;
  bool animateNewPoints = true;
  float wobbleAmount = 3;
  float wobbleSpeed = 1;
  bool enableFading = true;
  bool showDrawingPoint = true;
  eng::Color drawingPointColor{0, 1, 0, 1};
  float drawingPointSize = 3;
  float pointPosition = 0.5f;
  int maxVida = 100;
  int vidaCritica = 20;
  int vidaMedia = 50;

  int vida = 100;

  // The flag tells UpdateHealth how to read its number: true for a difference, false for a new
  // total. A loss is therefore a negated difference: RestarVida(30) passes -30 with true, while
  // SetVida(30) passes 30 with false.
  void RestarVida(int cantidad) override { UpdateHealth(-cantidad, true); }
  void SumarVida(int cantidad) override { UpdateHealth(cantidad, true); }
  void SetVida(int nuevaVida) { UpdateHealth(nuevaVida, false); }
  void UpdateHealth(int newValue, bool isAddition);
  void SetDirection(bool isRightToLeft);
  bool GetDirection() const { return rightToLeft; }
  void ToggleDirection() { SetDirection(!rightToLeft); }
  // Arguments are positional, so to reach a later one the caller passes {} for those before it, as
  // in SetECGProperties({}, {}, 20.f) for the amplitude alone.
  void SetECGProperties(std::optional<float> bpm = {}, std::optional<eng::Color> color = {}, std::optional<float> amp = {},
                        std::optional<bool> showLineValue = {}, std::optional<bool> flatline = {});
  void SetEffects(std::optional<bool> animate = {}, std::optional<float> wobbleAmt = {}, std::optional<float> wobbleSpd = {},
                  std::optional<bool> fade = {});
  void SetDrawingPointProperties(std::optional<bool> show = {}, std::optional<eng::Color> color = {},
                                 std::optional<float> size = {}, std::optional<float> position = {});
  void SetSmallPeaksProperties(std::optional<bool> enable = {}, std::optional<int> count = {},
                               std::optional<float> amplitudeFraction = {}, std::optional<float> variability = {});

  // For the HUD and tests.
  const eng::Texture2D* texture() const { return texture_.get(); }
  // The index is not checked: column must lie from 0 to texWidth - 1, that is 0 to 255. The same
  // holds for opacity().
  int row(int column) const { return linePositions_[column]; }
  float opacity(int column) const { return alphaValues_[column]; }
  int pointX() const { return pointX_; }
  float beatInterval() const { return beatInterval_; }
  static constexpr int baseline() { return texHeight / 2; }
  // One full redraw of the texture, as every frame does.
  void Redraw();
  void seedRandom(uint64_t seed) { random_.seed(seed); }

 protected:
  void onCreate() override;
  void onFrame() override;

 private:
  static constexpr float kSlowestHeartRate = 20;
  static constexpr float kPrimingFrame = 1.f / 60;
  void SetHeartRate(float bpm);
  // One frame of the trace: the timer, the scroll, the mask and the beat; no drawing.
  void Advance(float delta);
  void InitializeTexture();
  void showInDisplayArea();
  void GeneratePulse();
  void ScrollLine();
  void UpdateFadingMask();
  void UpdateColorBasedOnHealth();
  void ResetToBaseline();
  int Wobble() const;
  void DrawLine(int x0, int y0, int x1, int y1, float alpha);
  void DrawPoint();
  void UpdatePointX();

  std::unique_ptr<eng::Texture2D> texture_;
  // Parentheses matter here: they ask for 256 entries of value 32, a flat line, where braces would
  // make a vector of just the two numbers.
  std::vector<int> linePositions_ = std::vector<int>(texWidth, baseline());
  std::vector<float> alphaValues_ = std::vector<float>(texWidth, 1.f);
  float unscaledTimer_ = 0;
  // Seconds between beats, matching the default heartRate: 60 / 80 = 0.75.
  float beatInterval_ = 0.75f;
  // Matches the default pointPosition: 0.5 of 256 columns is column 128.
  int pointX_ = 128;
  eng::Color originalLineColor_;
  // Seeded from the global generator, so creating a monitor also takes a value from that shared
  // sequence.
  eng::Random random_{eng::Random::global().nextBits()};
};
