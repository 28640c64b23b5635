/*
 * Draws a scrolling heartbeat trace into a texture from two arrays that hold a height and an alpha
 * for each column. Each frame Advance shifts both by one column, refreshes the fading mask if
 * fading is on and, when the beat interval has run out, has GeneratePulse write a new pulse at the
 * entering edge; Redraw then paints the arrays. Health sets the colour and the amplitude, and the
 * amplitude shows from the next pulse on. onCreate must run first, as it makes the texture and
 * fills the arrays.
 */
#include "ui/hud/SimpleECG.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/image.h"

using namespace eng;

namespace {
// Every rounding of the monitor is to the nearest integer with halves to even, in double
// precision from the single-precision value.
int roundEven(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }
}  // namespace

ENG_COMPONENT(SimpleECG) {
  t.field("displayArea", &SimpleECG::displayArea);
  t.field("lineColor", &SimpleECG::lineColor);
  t.field("lowHealthColor", &SimpleECG::lowHealthColor);
  t.field("mediumHealthColor", &SimpleECG::mediumHealthColor);
  t.field("lineThickness", &SimpleECG::lineThickness);
  t.field("amplitude", &SimpleECG::amplitude);
  t.field("heartRate", &SimpleECG::heartRate);
  t.field("showLine", &SimpleECG::showLine);
  t.field("ignoreTimeScale", &SimpleECG::ignoreTimeScale);
  t.field("rightToLeft", &SimpleECG::rightToLeft);
  t.field("enableSmallPeaks", &SimpleECG::enableSmallPeaks);
  t.field("smallPeaksCount", &SimpleECG::smallPeaksCount);
  t.field("smallPeakAmplitude", &SimpleECG::smallPeakAmplitude);
  t.field("smallPeakVariability", &SimpleECG::smallPeakVariability);
  t.field("animateNewPoints", &SimpleECG::animateNewPoints);
  t.field("wobbleAmount", &SimpleECG::wobbleAmount);
  t.field("wobbleSpeed", &SimpleECG::wobbleSpeed);
  t.field("enableFading", &SimpleECG::enableFading);
  t.field("showDrawingPoint", &SimpleECG::showDrawingPoint);
  t.field("drawingPointColor", &SimpleECG::drawingPointColor);
  t.field("drawingPointSize", &SimpleECG::drawingPointSize);
  t.field("pointPosition", &SimpleECG::pointPosition);
  t.field("maxVida", &SimpleECG::maxVida);
  t.field("vidaCritica", &SimpleECG::vidaCritica);
  t.field("vidaMedia", &SimpleECG::vidaMedia);
  t.op("RestarVida", &SimpleECG::RestarVida);
  t.op("SumarVida", &SimpleECG::SumarVida);
  t.op("SetVida", &SimpleECG::SetVida);
  t.op("ToggleDirection", &SimpleECG::ToggleDirection);
}

void SimpleECG::onCreate() {
  vida = maxVida;
  // Saved before UpdateColorBasedOnHealth first overwrites lineColor, because full health blends
  // back to this colour.
  originalLineColor_ = lineColor;
  SetHeartRate(heartRate);
  InitializeTexture();
  std::fill(linePositions_.begin(), linePositions_.end(), baseline());
  std::fill(alphaValues_.begin(), alphaValues_.end(), 1.f);
  GeneratePulse();
  UpdatePointX();
  UpdateColorBasedOnHealth();
  // The monitor starts as if it had been beating for a while: it sits in a canvas that stays
  // hidden through the opening, and a trace that only begins when the HUD appears reads as a
  // flat line, a dead player at full health.
  for (int column = 0; column < texWidth; ++column) Advance(kPrimingFrame);
}

void SimpleECG::SetHeartRate(float bpm) {
  // A rate of 0 (or less) from a scene would never beat.
  heartRate = std::max(kSlowestHeartRate, bpm);
  beatInterval_ = 60.f / heartRate;
}

void SimpleECG::InitializeTexture() {
  if (!texture_) {
    texture_ = std::make_unique<Texture2D>(texWidth, texHeight, "ECG");
    texture_->filter = Texture2D::Filter::Bilinear;
    texture_->wrap = Texture2D::Wrap::Clamp;
  }
  texture_->fill(Color(0, 0, 0, 0));
  texture_->apply();
  showInDisplayArea();
}

void SimpleECG::showInDisplayArea() {
  if (!displayArea) displayArea = &object().addComponent<RawImage>();
  displayArea->texture = texture_.get();
  rectTransformOf(displayArea->object()).stretchToParent();
}

void SimpleECG::onFrame() {
  const Time& time = world().time();
  // Runs while the line is hidden too, so the trace is current when it is shown again.
  Advance(ignoreTimeScale ? time.unscaledDelta() : time.delta());
  if (showLine) Redraw();
}

void SimpleECG::Advance(float delta) {
  unscaledTimer_ += delta;
  // The scroll comes before the pulse, so a new pulse starts right at the edge, and before the
  // mask, because it shifts the alphas too.
  ScrollLine();
  if (enableFading) UpdateFadingMask();
  if (unscaledTimer_ >= beatInterval_) {
    unscaledTimer_ = 0;
    GeneratePulse();
  }
}

void SimpleECG::Redraw() {
  texture_->fill(Color(0, 0, 0, 0));
  for (int a = 0; a < texWidth - 1; ++a)
    if (alphaValues_[a] > 0) DrawLine(a, linePositions_[a], a + 1, linePositions_[a + 1], alphaValues_[a]);
  if (showDrawingPoint) DrawPoint();
  texture_->apply();
}

void SimpleECG::GeneratePulse() {
  const float v = random_.range(0.85f, 1.15f);
  const int o = random_.rangeInclusive(-3, 3);
  const float a = amplitude * v;
  std::vector<int> pulse;
  pulse.reserve(64);
  auto flat = [&](int n) { pulse.insert(pulse.end(), n, o); };
  flat(4);
  pulse.insert(pulse.end(), {roundEven(5 * v), roundEven(8 * v), roundEven(5 * v)});
  flat(4);
  const float u1 = random_.range(0.9f, 1.1f);
  const float u2 = random_.range(0.9f, 1.1f);
  // With amplitude 28 and v and u1 at 1 this is -5, 28, -11, -6: a dip, the tall spike and the
  // swing below the line after it.
  pulse.insert(pulse.end(), {roundEven(-5 * v), roundEven(a), roundEven(a * -0.4f * u1), roundEven(a * -0.2f)});
  flat(1);
  pulse.insert(pulse.end(), {roundEven(3 * v), roundEven(10 * v * u2), roundEven(12 * v), roundEven(10 * v), roundEven(3 * v)});
  flat(1);
  const int n = smallPeaksCount;
  if (enableSmallPeaks && n >= 1) {
    // The small peaks take 3 columns each and share about 30 with the gaps around them: 3 peaks
    // leave 21 columns for 4 gaps, so 5 each. With many peaks the division gives 0 or less, and
    // the gap is held at 1.
    const int s = std::max(1, (30 - 3 * n) / (n + 1));
    flat(s);
    for (int k = 1; k <= n; ++k) {
      const float w = random_.range(-smallPeakVariability, smallPeakVariability);
      const int p = roundEven(a * smallPeakAmplitude * (1 + w));
      pulse.insert(pulse.end(), {roundEven(0.3f * static_cast<float>(p)), p, roundEven(0.3f * static_cast<float>(p))});
      if (k != n) flat(s);
    }
    flat(s);
  } else {
    flat(30);
  }

  const int length = static_cast<int>(pulse.size());
  for (int i = 0; i < length; ++i) {
    // When scrolling left the last sample lands on the last column: 52 samples in 200 columns fill
    // 148 to 199. A pulse longer than the texture loses what falls outside.
    const int column = rightToLeft ? texWidth - length + i : i;
    if (column < 0 || column >= texWidth) continue;
    linePositions_[column] = baseline() + pulse[i];
    if (enableFading)
      alphaValues_[column] = rightToLeft ? (column <= pointX_ ? 1.f : 0.f) : (column >= pointX_ ? 1.f : 0.f);
    else
      alphaValues_[column] = 1.f;
  }
}

void SimpleECG::ScrollLine() {
  if (rightToLeft) {
    // A shift left copies front to back and a shift right back to front; the other way round would
    // read columns already overwritten.
    std::copy(linePositions_.begin() + 1, linePositions_.end(), linePositions_.begin());
    std::copy(alphaValues_.begin() + 1, alphaValues_.end(), alphaValues_.begin());
    linePositions_[texWidth - 1] = baseline() + Wobble();
    alphaValues_[texWidth - 1] = 1.f;
  } else {
    std::copy_backward(linePositions_.begin(), linePositions_.end() - 1, linePositions_.end());
    std::copy_backward(alphaValues_.begin(), alphaValues_.end() - 1, alphaValues_.end());
    linePositions_[0] = baseline() + Wobble();
    alphaValues_[0] = 1.f;
  }
}

void SimpleECG::UpdateFadingMask() {
  // The dot works as the pen: a column stays hidden until it has scrolled to pointX_. Scrolling
  // left with the dot at 150, columns 0 to 150 show and the rest wait.
  for (int c = 0; c < texWidth; ++c)
    alphaValues_[c] = rightToLeft ? (c <= pointX_ ? 1.f : 0.f) : (c >= pointX_ ? 1.f : 0.f);
}

int SimpleECG::Wobble() const {
  if (!animateNewPoints) return 0;
  const Time& time = world().time();
  const float tau = static_cast<float>(ignoreTimeScale ? time.realTime() : time.time());
  return roundEven(wobbleAmount * std::sin(tau * wobbleSpeed * 3.21f) + wobbleAmount * 0.5f * std::cos(tau * wobbleSpeed * 2.37f));
}

void SimpleECG::DrawLine(int x0, int y0, int x1, int y1, float alpha) {
  const uint32_t c = Texture2D::pack(Color(lineColor.r, lineColor.g, lineColor.b, alpha));
  // The brush reaches half the thickness, rounded down, to both sides: 1 gives a single pixel, 2
  // and 3 both give 3 x 3.
  const int lo = -static_cast<int>(std::floor(lineThickness / 2));
  const int hi = static_cast<int>(std::floor(lineThickness / 2));
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Integer line stepping (Bresenham): err decides whether x, y or both move next. From (5, 10) to
  // (6, 38) y moves on each step and x once near the middle, so a steep spike has no gaps.
  int err = dx - dy;
  for (;;) {
    for (int i = lo; i <= std::max(lo, hi); ++i)
      for (int j = lo; j <= std::max(lo, hi); ++j) texture_->setPixelPacked(x0 + i, y0 + j, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void SimpleECG::DrawPoint() {
  const int r = roundEven(drawingPointSize);
  const uint32_t c = Texture2D::pack(drawingPointColor);
  const int y = linePositions_[pointX_];
  // A filled disc: with r = 2 the offset (1, 1) is inside as 2 <= 4, and (2, 1) is outside as 5 >
  // 4.
  for (int i = -r; i <= r; ++i)
    for (int j = -r; j <= r; ++j)
      if (i * i + j * j <= r * r) texture_->setPixelPacked(pointX_ + j, y + i, c);
}

void SimpleECG::UpdatePointX() {
  // A position that rounds past the last column keeps the dot on the last one.
  pointX_ = std::clamp(roundEven(pointPosition * texWidth), 0, texWidth - 1);
}

void SimpleECG::UpdateHealth(int newValue, bool isAddition) {
  if (isAddition) newValue += vida;
  vida = std::clamp(newValue, 0, maxVida);
  UpdateColorBasedOnHealth();
  // This replaces an amplitude set through SetECGProperties; columns already written keep their
  // height.
  amplitude = vida < vidaCritica ? 5.f : vida < vidaMedia ? 20.f : 28.f;
}

void SimpleECG::UpdateColorBasedOnHealth() {
  if (vida <= vidaCritica) {
    lineColor = lowHealthColor;
  } else if (vida <= vidaMedia) {
    // This branch needs vida above vidaCritica and no higher than vidaMedia, so the divisor is
    // positive. With limits 30 and 60, a vida of 45 gives t = 0.5.
    const float t = clamp01(static_cast<float>(vida - vidaCritica) / static_cast<float>(vidaMedia - vidaCritica));
    lineColor = Color::lerp(lowHealthColor, mediumHealthColor, t);
  } else {
    const float t = clamp01(static_cast<float>(vida - vidaMedia) / static_cast<float>(maxVida - vidaMedia));
    lineColor = Color::lerp(mediumHealthColor, originalLineColor_, t);
  }
  drawingPointColor = lineColor;
}

void SimpleECG::ResetToBaseline() { std::fill(linePositions_.begin(), linePositions_.end(), baseline()); }

void SimpleECG::SetDirection(bool isRightToLeft) {
  if (isRightToLeft == rightToLeft) return;
  rightToLeft = isRightToLeft;
  // The old columns came in from the other edge, so the trace is levelled and the mask rebuilt
  // before a pulse goes in at the new one.
  ResetToBaseline();
  if (enableFading) UpdateFadingMask();
  GeneratePulse();
}

void SimpleECG::SetECGProperties(std::optional<float> bpm, std::optional<Color> color, std::optional<float> amp,
                                 std::optional<bool> showLineValue, std::optional<bool> flatline) {
  if (bpm) SetHeartRate(*bpm);
  if (color) lineColor = *color;
  if (amp) amplitude = std::max(5.f, *amp);
  if (showLineValue) {
    showLine = *showLineValue;
    if (!showLine) {
      // onFrame no longer redraws once the line is hidden, so the last trace would stay on view if
      // it were not cleared here.
      texture_->fill(Color(0, 0, 0, 0));
      texture_->apply();
    }
  }
  // Levels the columns once; the beat timer runs on and the next pulse comes as usual.
  if (flatline && *flatline) ResetToBaseline();
}

void SimpleECG::SetEffects(std::optional<bool> animate, std::optional<float> wobbleAmt, std::optional<float> wobbleSpd,
                           std::optional<bool> fade) {
  if (animate) animateNewPoints = *animate;
  if (wobbleAmt) wobbleAmount = std::clamp(*wobbleAmt, 0.f, 20.f);
  if (wobbleSpd) wobbleSpeed = std::clamp(*wobbleSpd, 0.1f, 10.f);
  if (fade) {
    enableFading = *fade;
    // With fading off nothing refreshes the mask, so hidden columns have to be made visible here.
    if (enableFading)
      UpdateFadingMask();
    else
      std::fill(alphaValues_.begin(), alphaValues_.end(), 1.f);
  }
}

void SimpleECG::SetDrawingPointProperties(std::optional<bool> show, std::optional<Color> color, std::optional<float> size,
                                          std::optional<float> position) {
  if (show) showDrawingPoint = *show;
  if (color) drawingPointColor = *color;
  if (size) drawingPointSize = std::clamp(*size, 1.f, 20.f);
  if (position) {
    pointPosition = clamp01(*position);
    // Drawing and mask read pointX_, not pointPosition, so it has to follow.
    UpdatePointX();
  }
}

void SimpleECG::SetSmallPeaksProperties(std::optional<bool> enable, std::optional<int> count, std::optional<float> amplitudeFraction,
                                        std::optional<float> variability) {
  // These values count from the next pulse on. At the limit of 20, the peaks and their 21 gaps of
  // 1 take 81 columns.
  if (enable) enableSmallPeaks = *enable;
  if (count) smallPeaksCount = std::clamp(*count, 1, 20);
  if (amplitudeFraction) smallPeakAmplitude = std::clamp(*amplitudeFraction, 0.05f, 1.f);
  if (variability) smallPeakVariability = std::clamp(*variability, 0.f, 1.f);
}
