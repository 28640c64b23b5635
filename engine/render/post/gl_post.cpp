#include "engine/render/post/gl_post.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/post/post_shaders.h"

namespace eng {
namespace {

// Grain cell size in pixels for each of the named patterns, finest first.
float grainCellSize(FilmGrain::Type t) {
  static constexpr float kSizes[] = {1.f, 1.25f, 1.5f, 1.75f, 2.f, 2.25f, 2.5f, 2.75f, 3.25f, 4.f};
  const auto i = static_cast<size_t>(t);
  return i < std::size(kSizes) ? kSizes[i] : 1.f;
}

void setDepthParams(GlProgram& p, const CameraView& c) {
  p.set("uDepthParams", Vec4(c.nearClip, c.farClip, c.orthographic ? 1.f : 0.f, 0.f));
}

constexpr uint32_t kBloom = 1, kDof = 2, kLens = 4, kAberration = 8, kGrade = 16, kVignette = 32, kGrain = 64,
                   kPixelForPixel = 128;

// The full-screen vertex stage without its version line, for the composite's forms.
std::string_view withoutVersion(std::string_view source) { return source.substr(source.find('\n') + 1); }

}  // namespace

GlPostChain::GlPostChain()
    : composite_("composite", withoutVersion(shaders::kFullScreenVertex),
                 std::string(shaders::kVignetteShape) + shaders::kCompositeFragment,
                 {"BLOOM", "DOF", "LENS", "ABERRATION", "GRADE", "VIGNETTE", "GRAIN", "PIXEL_FOR_PIXEL"}) {}

bool GlPostChain::init() {
  using namespace shaders;
  glGenVertexArrays(1, &emptyVao_);
  // The plainest form and the fullest are built now, so that a broken shader shows at start.
  return prefilter_.build("bloom prefilter", kFullScreenVertex, kBloomPrefilterFragment) &&
         down_.build("bloom down", kFullScreenVertex, kBloomDownFragment) &&
         up_.build("bloom up", kFullScreenVertex, std::string("#version 330 core\n") + kVignetteShape + kBloomUpFragment) &&
         dof_.build("depth of field", kFullScreenVertex, kDepthOfFieldFragment) && composite_.get(0) && composite_.get(127 | kPixelForPixel);
}

void GlPostChain::drawFullScreen() {
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

int GlPostChain::bloom(const GlTarget& scene, const Bloom& b, const Vec4& vignette, GlTraffic& traffic) {
  // The glow starts at a quarter of the picture's size, its four taps of the full picture
  // averaging the sixteen pixels under each of its own: a level at half size cost as much as
  // all the others together, and the eye cannot tell a glow that soft from one a size finer.
  // Software GL wakes every render thread for each picture drawn into, which costs more than
  // the small pictures themselves: so the coarser levels all come from the quarter-size one,
  // side by side in one picture, and one more pass adds them up.
  const int w = std::max(scene.width / 4, 1), h = std::max(scene.height / 4, 1);
  int levels = 0, atlasWidth = 0;
  for (int lw = w, lh = h; levels < kBloomLevels && lw >= 4 && lh >= 4; ++levels, lw /= 2, lh /= 2)
    if (levels > 0) atlasWidth += lw;
  if (levels == 0) return 0;
  int calls = 0;
  // The finer levels carry no alpha: a float format of 4 bytes a pixel holds their light.
  bloomQuarter_.ensure(w, h, GL_R11F_G11F_B10F, false);
  prefilter_.use();
  prefilter_.set("uSource", 0);
  prefilter_.set("uTexel", Vec2(1.f / scene.width, 1.f / scene.height));
  prefilter_.set("uThreshold", std::max(b.threshold.value, 0.f));
  bloomQuarter_.overwrite(traffic);
  traffic.read += scene.colorBytes();
  glViewport(0, 0, w, h);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene.color);
  drawFullScreen();
  ++calls;

  Vec4 place[kBloomLevels - 1];
  std::fill(std::begin(place), std::end(place), Vec4(0, 0, 1, 1));
  const GlTarget* coarse = &bloomQuarter_;  // stands in, unweighted, when there are no coarser levels
  if (levels > 1) {
    bloomLevels_.ensure(atlasWidth, h / 2, GL_R11F_G11F_B10F, false);
    coarse = &bloomLevels_;
    // Drawn level by level, not all over: what lies between the levels is kept.
    glBindFramebuffer(GL_FRAMEBUFFER, bloomLevels_.fbo);
    traffic.read += bloomLevels_.colorBytes() + bloomQuarter_.colorBytes();
    traffic.written += bloomLevels_.colorBytes();
    down_.use();
    down_.set("uSource", 0);
    down_.set("uTexel", Vec2(1.f / w, 1.f / h));
    glBindTexture(GL_TEXTURE_2D, bloomQuarter_.color);
    for (int i = 1, x = 0, lw = w / 2, lh = h / 2; i < levels; ++i, x += lw, lw /= 2, lh /= 2) {
      glViewport(x, 0, lw, lh);
      down_.set("uRect", Vec4(x, 0, lw, lh));
      down_.set("uSpan", 1 << i);
      drawFullScreen();
      ++calls;
      place[i - 1] = Vec4(static_cast<float>(x) / atlasWidth, 0, static_cast<float>(lw) / atlasWidth, static_cast<float>(lh) / (h / 2));
    }
    for (int i = levels; i < kBloomLevels; ++i) place[i - 1] = place[0];
  }
  // Each level passes on the scatter's share of what it gets to the one below; the finest
  // stands in for the half-size level as well, so it keeps the share both had.
  const float scatter = std::clamp(b.scatter.value, 0.f, 1.f);
  float share[kBloomLevels] = {};
  float carry = scatter * scatter;
  share[0] = levels > 1 ? 1 - carry : 1;
  for (int i = 1; i < levels; ++i, carry *= scatter) share[i] = i == levels - 1 ? carry : carry * (1 - scatter);

  bloomGlow_.ensure(w, h, GL_RGBA16F, false);  // its alpha carries the vignette
  bloomGlow_.overwrite(traffic);
  traffic.read += bloomQuarter_.colorBytes() + coarse->colorBytes();
  glViewport(0, 0, w, h);
  up_.use();
  up_.set("uHigh", 0);
  up_.set("uLevels", 1);
  up_.setArray("uPlace", place, kBloomLevels - 1);
  up_.set("uLevelTexel", Vec2(1.f / coarse->width, 1.f / coarse->height));
  up_.set("uShare", Vec4(share[0], share[1], share[2], share[3]));
  up_.set("uVignette", vignette);
  glBindTexture(GL_TEXTURE_2D, bloomQuarter_.color);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, coarse->color);
  drawFullScreen();
  ++calls;
  glActiveTexture(GL_TEXTURE0);
  return calls;
}

int GlPostChain::depthOfField(const GlTarget& scene, const CameraView& c, const DepthOfField& d, GlTraffic& traffic) {
  const int w = std::max(scene.width / 4, 1), h = std::max(scene.height / 4, 1);
  dofTarget_.ensure(w, h, GL_RGBA16F, false);
  dofTarget_.overwrite(traffic);
  traffic.read += scene.colorBytes() + scene.depthBytes();
  dof_.use();
  dof_.set("uSource", 0);
  dof_.set("uDepth", 1);
  dof_.set("uTexel", Vec2(1.f / scene.width, 1.f / scene.height));
  setDepthParams(dof_, c);
  if (d.mode.value == DepthOfField::Mode::Gaussian) {
    dof_.set("uFocus", Vec4(1, d.gaussianStart.value, d.gaussianEnd.value, 0));
    dof_.set("uMaxRadius", std::clamp(d.gaussianMaxRadius.value, 0.f, 1.5f) * scene.height * 0.01f);
    dof_.set("uBladeCount", 0.f);
  } else {
    // Thin-lens blur circle on a 24 mm tall sensor, as a fraction of the largest blur shown.
    const float f = std::max(d.focalLength.value, 1.f) / 1000.f;
    const float focus = std::max(d.focusDistance.value, f * 1.01f);
    const float coc = f * f / (std::max(d.aperture.value, 0.1f) * (focus - f));
    const float maxRadius = scene.height * 0.02f;
    const float lens = coc / 0.024f * scene.height / maxRadius;
    dof_.set("uFocus", Vec4(2, focus, 0, lens));
    dof_.set("uMaxRadius", maxRadius);
    dof_.set("uBladeCount", static_cast<float>(d.bladeCount.value));
    dof_.set("uBladeRotation", d.bladeRotation.value * kDegToRad);
  }
  glViewport(0, 0, w, h);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene.color);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, scene.depth);
  drawFullScreen();
  glActiveTexture(GL_TEXTURE0);
  return 1;
}

int GlPostChain::apply(const GlTarget& scene, const CameraView& c, const PostSettings* post, GLuint outputFbo, const Vec4& vp,
                       bool blendOver, GlTraffic& traffic) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  int calls = 0;
  const bool bloomOn = post && post->bloom.intensity.value > 0;
  const bool dofOn = post && post->depthOfField.mode.value != DepthOfField::Mode::Off;
  Vec4 vignette(0.5f, 0.5f, 0, 1);
  if (post) {
    const Vignette& v = post->vignette;
    vignette = Vec4(v.center.value, std::clamp(v.intensity.value, 0.f, 1.f), std::clamp(v.smoothness.value, 0.01f, 1.f));
  }
  const int glowCalls = bloomOn ? bloom(scene, post->bloom, vignette, traffic) : 0;
  calls += glowCalls;
  if (dofOn) calls += depthOfField(scene, c, post->depthOfField, traffic);
  // The last pass reads the picture and what the effects made of it, and writes the output's
  // pixels (the screen's or a texture's, 4 bytes each; its earlier content is the caller's).
  traffic.read += scene.colorBytes() + (glowCalls > 0 ? bloomGlow_.colorBytes() : 0) + (dofOn ? dofTarget_.colorBytes() : 0);
  traffic.written += 4.0 * vp.z * vp.w;

  glBindFramebuffer(GL_FRAMEBUFFER, outputFbo);
  glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.z), static_cast<GLsizei>(vp.w));
  if (blendOver) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  uint32_t features = 0;
  if (post) {
    if (glowCalls > 0) features |= kBloom;
    if (dofOn) features |= kDof;
    if (post->lensDistortion.intensity.value != 0) features |= kLens;
    if (post->chromaticAberration.intensity.value > 0) features |= kAberration;
    features |= kGrade;
    if (post->vignette.intensity.value > 0) features |= kVignette;
    if (post->filmGrain.intensity.value > 0) features |= kGrain;
  }
  if (!(features & kLens) && scene.width == static_cast<int>(vp.z) && scene.height == static_cast<int>(vp.w)) features |= kPixelForPixel;
  GlProgram* program = composite_.get(features);
  if (!program) program = composite_.get(0);
  if (!program) return calls;
  GlProgram& p = *program;
  p.use();
  p.set("uKeepAlpha", blendOver ? 1 : 0);
  p.set("uOrigin", glm::ivec2(vp.x, vp.y));
  p.set("uLastPixel", glm::ivec2(scene.width - 1, scene.height - 1));
  p.set("uScene", 0);
  p.set("uBloom", 2);
  p.set("uBlur", 3);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene.color);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, features & kBloom ? bloomGlow_.color : 0);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, dofOn ? dofTarget_.color : 0);
  glActiveTexture(GL_TEXTURE0);

  if (post) {
    const Bloom& b = post->bloom;
    p.set("uBloomIntensity", b.intensity.value);
    p.set("uBloomTint", Vec3(b.tint.value.r, b.tint.value.g, b.tint.value.b));
    p.set("uLensIntensity", std::clamp(post->lensDistortion.intensity.value, -1.f, 1.f));
    p.set("uLensScale", post->lensDistortion.scale.value);
    p.set("uAberration", std::clamp(post->chromaticAberration.intensity.value, 0.f, 1.f));
    const ColorAdjustments& ca = post->colorAdjustments;
    p.set("uExposure", std::exp2(ca.postExposure.value));
    p.set("uContrast", std::max(ca.contrast.value / 100.f + 1.f, 0.f));
    p.set("uSaturation", std::max(ca.saturation.value / 100.f + 1.f, 0.f));
    const Color& filter = ca.colorFilter.value;
    p.set("uColorFilter", Vec3(filter.r, filter.g, filter.b));
    const Color& shade = post->vignette.color.value;
    p.set("uVignette", vignette);
    p.set("uVignetteColor", Vec3(shade.r, shade.g, shade.b));
    const FilmGrain& g = post->filmGrain;
    p.set("uGrain", Vec3(std::clamp(g.intensity.value, 0.f, 1.f), std::clamp(g.response.value, 0.f, 1.f), grainCellSize(g.type.value)));
    // Film grain is new in every frame; a pattern that stays reads as dirt on the screen.
    p.set("uGrainFrame", static_cast<int>(++grainFrame_ & 0x7fffffffu));
  }
  drawFullScreen();
  glDisable(GL_BLEND);
  return calls + 1;
}

}  // namespace eng
