#include "engine/render/post/post_shaders.h"

namespace eng::shaders {

const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kBloomPrefilterFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = (texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
            texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb) * 0.25;
  c = min(c, vec3(64.0));
  float bright = max(c.r, max(c.g, c.b));
  float knee = uThreshold * 0.5;
  float soft = clamp(bright - uThreshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee + 1e-5);
  fragColor = vec4(c * max(soft, bright - uThreshold) / max(bright, 1e-5), 1.0);
}
)";

// One of the glow's coarser levels, taken straight from the quarter-size level rather than
// from the level above it, so that all of them go into one picture in one go: a tent twice a
// texel of this level wide, in bilinear taps that each average two by two texels of the source.
const char* const kBloomDownFragment = R"(#version 330 core
uniform sampler2D uSource;
uniform vec2 uTexel;  // one texel of the source
uniform vec4 uRect;   // this level in the picture drawn into: corner and size in pixels
uniform int uSpan;    // source texels to one texel of this level: 2, 4 or 8
out vec4 fragColor;
void main() {
  vec2 centre = (gl_FragCoord.xy - uRect.xy) / uRect.zw;
  vec3 sum = vec3(0.0);
  float total = 0.0;
  float span = float(uSpan);
  for (int j = 0; j < uSpan; ++j) {
    float y = float(2 * j + 1) - span;
    float wy = 1.0 - abs(y) / span;
    for (int i = 0; i < uSpan; ++i) {
      float x = float(2 * i + 1) - span;
      float w = (1.0 - abs(x) / span) * wy;
      sum += texture(uSource, centre + vec2(x, y) * uTexel).rgb * w;
      total += w;
    }
  }
  fragColor = vec4(sum / total, 1.0);
}
)";

// The glow at quarter size: that level and the coarser ones added in the shares the scatter
// gives them, each coarser one spread a little as it is enlarged. Alpha carries the vignette's
// darkening, which is as smooth as the glow and so costs the picture's pixels only a fetch
// they make already.
// How much of the light the vignette lets through at a place on the screen, 0..1: for the
// pass that adds up the glow and for the last pass when there is no glow to carry it.
const char* const kVignetteShape = R"(
uniform vec4 uVignette;  // centre x, y, intensity, smoothness
float vignetteLight(vec2 uv) {
  vec2 d = abs(uv - uVignette.xy) * uVignette.z * 3.0;
  return pow(clamp(1.0 - dot(d, d), 0.0, 1.0), uVignette.w * 5.0);
}
)";

const char* const kBloomUpFragment = R"(
in vec2 vUv;
uniform sampler2D uHigh;     // the quarter-size level
uniform sampler2D uLevels;   // the coarser levels side by side
uniform vec4 uPlace[3];      // each coarser level in uLevels: corner and size, as texture coordinates
uniform vec2 uLevelTexel;    // a texel of uLevels, as texture coordinates
uniform vec4 uShare;         // what each level adds, finest first
out vec4 fragColor;

vec3 level(int i, vec2 uv) {
  // Kept half a texel inside the level, so that its neighbour does not bleed in.
  vec2 inset = uLevelTexel * 0.5;
  vec2 at = uPlace[i].xy + clamp(uv * uPlace[i].zw, inset, uPlace[i].zw - inset);
  return texture(uLevels, at).rgb;
}

vec3 spread(int i, vec2 uv) {
  vec2 t = uLevelTexel * 0.5 / uPlace[i].zw;
  return (level(i, uv + vec2(-t.x, -t.y)) + level(i, uv + vec2(t.x, -t.y)) + level(i, uv + vec2(-t.x, t.y)) +
          level(i, uv + vec2(t.x, t.y))) * 0.25;
}

void main() {
  vec3 c = texture(uHigh, vUv).rgb * uShare.x + level(0, vUv) * uShare.y + spread(1, vUv) * uShare.z + spread(2, vUv) * uShare.w;
  fragColor = vec4(c, vignetteLight(vUv));
}
)";

// Blurs the half-size scene by the circle of confusion of each pixel; alpha keeps how blurred
// the pixel should be (0 sharp, 1 fully blurred).
const char* const kDepthOfFieldFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform vec4 uDepthParams;  // near, far, orthographic, unused
uniform vec4 uFocus;        // mode (1 gaussian, 2 bokeh), then gaussian start, end / focus distance, lens factor
uniform float uMaxRadius;   // pixels of this target
uniform float uBladeCount;
uniform float uBladeRotation;
out vec4 fragColor;

float viewDepth(float d) {
  float n = uDepthParams.x, f = uDepthParams.y;
  if (uDepthParams.z > 0.5) return n + d * (f - n);
  float z = d * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - z * (f - n));
}

float coc(vec2 uv) {
  float d = viewDepth(texture(uDepth, uv).r);
  if (uFocus.x < 1.5) return clamp((d - uFocus.y) / max(uFocus.z - uFocus.y, 1e-3), 0.0, 1.0);
  return clamp(abs(uFocus.w * (d - uFocus.y) / max(d, 1e-3)), 0.0, 1.0);
}

void main() {
  float centre = coc(vUv);
  vec3 sum = texture(uSource, vUv).rgb;
  float weight = 1.0;
  const int taps = 24;
  for (int i = 1; i <= taps; ++i) {
    float r = sqrt(float(i) / float(taps));
    float a = float(i) * 2.39996 + uBladeRotation;
    vec2 dir = vec2(cos(a), sin(a));
    if (uBladeCount >= 3.0) {
      // Polygonal aperture: pull the disc's edge in between the blades.
      float seg = 6.28318 / uBladeCount;
      float local = mod(a, seg) - seg * 0.5;
      r *= cos(seg * 0.5) / cos(local);
    }
    vec2 uv = vUv + dir * r * uMaxRadius * uTexel;
    float c = coc(uv);
    // A sample only spreads onto this pixel as far as its own blur reaches.
    float w = clamp(max(c, centre) * 1.5 - r + 0.5, 0.0, 1.0);
    sum += texture(uSource, uv).rgb * w;
    weight += w;
  }
  fragColor = vec4(sum / weight, centre);
}
)";

// Compiled with one "#define" per effect in use (BLOOM, DOF, LENS, ABERRATION, GRADE,
// VIGNETTE, GRAIN), and PIXEL_FOR_PIXEL when the picture has the viewport's size: software GL
// pays for every line of a shader, switched off or not.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uBlur;
uniform float uBloomIntensity;
uniform vec3 uBloomTint;
uniform float uLensIntensity;
uniform float uLensScale;
uniform float uAberration;
uniform float uExposure;     // multiplier
uniform float uContrast;     // exponent around mid grey
uniform float uSaturation;   // multiplier
uniform vec3 uColorFilter;
uniform vec3 uVignetteColor;
uniform vec3 uGrain;         // intensity, response, cell size in pixels
uniform int uGrainFrame;     // a new number every frame
uniform int uKeepAlpha;      // 1 when the picture is laid over what is already there
uniform ivec2 uOrigin;       // the viewport's corner on the screen
uniform ivec2 uLastPixel;    // the picture's far corner
out vec4 fragColor;

// Noise from -0.5 to 0.5 for a grain cell and a frame, mixed in integers so that it stays as
// fine at a phone's pixel numbers as at small ones.
float grainNoise(uvec2 cell, uint frame) {
  uvec3 v = uvec3(cell, frame) * 1664525u + 1013904223u;
  v.x += v.y * v.z;
  v.y += v.z * v.x;
  v.z += v.x * v.y;
  v ^= v >> 16u;
  v.x += v.y * v.z;
  v.y += v.z * v.x;
  v.z += v.x * v.y;
  return float(v.x >> 8u) / 16777216.0 - 0.5;
}

void main() {
  vec2 uv = vUv;
  vec2 c = uv - 0.5;
#ifdef LENS
  uv = 0.5 + c * (1.0 - uLensIntensity * dot(c, c)) / max(uLensScale, 0.01);
  c = uv - 0.5;
#endif
#ifdef PIXEL_FOR_PIXEL
  // The picture is the screen's size and unbent: its pixel is read as it is, unfiltered.
  vec4 scene = texelFetch(uScene, ivec2(gl_FragCoord.xy) - uOrigin, 0);
#else
  vec4 scene = texture(uScene, uv);
#endif
  vec3 col = scene.rgb;
#ifdef ABERRATION
  vec2 shift = c * dot(c, c) * uAberration * 0.12;
#ifdef PIXEL_FOR_PIXEL
  // To the nearest pixel: a fringe a few pixels wide looks the same, at a third of the cost.
  ivec2 px = ivec2(gl_FragCoord.xy) - uOrigin;
  ivec2 off = ivec2(floor(shift * vec2(uLastPixel + 1) + 0.5));
  col.r = texelFetch(uScene, min(max(px + off, ivec2(0)), uLastPixel), 0).r;
  col.b = texelFetch(uScene, min(max(px - off, ivec2(0)), uLastPixel), 0).b;
#else
  col.r = texture(uScene, uv + shift).r;
  col.b = texture(uScene, uv - shift).b;
#endif
#endif
#ifdef DOF
  vec4 blur = texture(uBlur, uv);
  col = mix(col, blur.rgb, smoothstep(0.05, 0.6, blur.a));
#endif
#ifdef BLOOM
  vec4 glow = texture(uBloom, uv);
  col += glow.rgb * uBloomIntensity * uBloomTint;
#endif
#ifdef GRADE
  col *= uExposure * uColorFilter;
  col = pow(max(col, vec3(1e-6)) / 0.18, vec3(uContrast)) * 0.18;
  float lum = dot(col, vec3(0.2126, 0.7152, 0.0722));
  col = max(vec3(lum) + (col - vec3(lum)) * uSaturation, vec3(0.0));
  col = clamp((col * (2.51 * col + 0.03)) / (col * (2.43 * col + 0.59) + 0.14), 0.0, 1.0);
#endif
#if defined(VIGNETTE) && defined(BLOOM) && !defined(LENS)
  col *= mix(uVignetteColor, vec3(1.0), glow.a);
#elif defined(VIGNETTE)
  col *= mix(uVignetteColor, vec3(1.0), vignetteLight(vUv));
#endif
  col = sqrt(clamp(col, 0.0, 1.0));  // close enough to the display's gamma, and far cheaper
#ifdef GRAIN
  float g = grainNoise(uvec2(gl_FragCoord.xy / uGrain.z), uint(uGrainFrame));
  float l = dot(col, vec3(0.2126, 0.7152, 0.0722));
  col += g * uGrain.x * 0.5 * mix(1.0, 1.0 - l, uGrain.y);
#endif
  fragColor = vec4(clamp(col, 0.0, 1.0), uKeepAlpha != 0 ? scene.a : 1.0);
}
)";

}  // namespace eng::shaders
