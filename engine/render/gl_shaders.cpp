/*
 * Holds the GLSL 3.30 sources for surfaces, depth-only drawing, particles, the UI and the
 * full-screen effects as raw strings. A vertex stage and a fragment stage work together only when
 * the `out` names of the first match the `in` names of the second, so a varying has to be renamed
 * in both. The surface and particle stages turn texture colours linear and may write values above
 * 1; the bloom and blur stages keep that range, and the composite stage brings it down to display
 * values. The UI stage does none of this and writes its colours as sampled.
 */
#include "engine/render/gl_shaders.h"

namespace eng::shaders {

// The world position is worked out once and used twice, for lighting and for the clip position.
// Normals take a matrix of their own, since uModel would tilt them under uneven scaling, and the
// fragment stage normalizes them again because interpolation shortens them. With uUvTransform (2,
// 2, 0.5, 0) the uv (0.25, 0.5) becomes (1, 1).
const char* const kSurfaceVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPosition, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProj * w;
}
)";

// Lights: position and 1/range^2; colour times intensity and the type (0 point, 1 spot,
// 2 directional); direction; spot falloff scale and offset, and whether the light owns the
// shadow map and the cookie.
const char* const kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uUnlit;
uniform sampler3D uNoise3D;
uniform float uNoiseStrength;
uniform float uNoiseScale;
uniform vec3 uCameraPos;
uniform vec3 uAmbient;
#define MAX_LIGHTS 8
uniform int uLightCount;
uniform vec4 uLightPos[MAX_LIGHTS];
uniform vec4 uLightColor[MAX_LIGHTS];
uniform vec4 uLightDir[MAX_LIGHTS];
uniform vec4 uLightSpot[MAX_LIGHTS];
uniform sampler2DShadow uShadowMap;
uniform sampler2D uCookie;
uniform mat4 uSpotMatrix;
uniform vec2 uShadowTexel;
uniform int uHasShadow;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }

float spotShadow(vec3 world, vec3 n, out vec3 cookie) {
  vec4 p = uSpotMatrix * vec4(world + n * 0.03, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  cookie = toLinear(texture(uCookie, q.xy).rgb);
  if (uHasShadow == 0 || q.z >= 1.0) return 1.0;
  float s = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, (i & 2) == 0 ? -0.75 : 0.75) * uShadowTexel;
    s += texture(uShadowMap, vec3(q.xy + o, q.z - 0.0015));
  }
  return s * 0.25;
}

void main() {
  vec4 tex = texture(uMainTex, vUv);
  vec4 albedo = vec4(toLinear(tex.rgb), tex.a) * uColor;
  if (uNoiseStrength > 0.0)
    albedo.rgb *= mix(1.0, texture(uNoise3D, vWorld * uNoiseScale).r * 2.0, uNoiseStrength);
  vec3 color = albedo.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    float power = exp2(10.0 * uSmoothness + 1.0);
    float shine = uSmoothness * uSmoothness;
    color = uAmbient * albedo.rgb;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 l;
      float atten = 1.0;
      vec3 cookie = vec3(1.0);
      float type = uLightColor[i].w;
      if (type > 1.5) {
        l = -uLightDir[i].xyz;
      } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float d2 = max(dot(d, d), 1e-6);
        l = d * inversesqrt(d2);
        float f = d2 * uLightPos[i].w;
        float edge = clamp(1.0 - f * f, 0.0, 1.0);
        atten = edge * edge / (1.0 + 25.0 * f);
        if (type > 0.5) {
          float a = clamp(dot(-l, uLightDir[i].xyz) * uLightSpot[i].x + uLightSpot[i].y, 0.0, 1.0);
          atten *= a * a;
          if (uLightSpot[i].z > 0.5 && atten > 0.0) atten *= spotShadow(vWorld, n, cookie);
        }
      }
      float ndl = max(dot(n, l), 0.0);
      float spec = pow(max(dot(n, normalize(l + v)), 0.0), power) * shine;
      color += uLightColor[i].rgb * cookie * (atten * ndl) * (albedo.rgb + spec);
    }
  }
  fragColor = vec4(color + uEmission, albedo.a);
}
)";

// Multiplies the two matrices first, while the surface stage moves the point to world space first.
// The depths of the two can therefore differ in their last bits, so a test for exactly equal depth
// between them cannot be relied on.
const char* const kDepthVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Depth comes from the rasterizer, so main has nothing to do. No texture is read and nothing is
// discarded: a surface with holes in its texture still leaves the depth of its whole triangles.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// There is no model matrix: the corners must already be in world space when they reach the vertex
// buffer.
const char* const kParticleVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Only the texture's rgb is made linear, so a texel of 0.5 counts as about 0.218, while its alpha
// stays as it is. Both tints are multiplied in unconverted and must be linear already; they may
// exceed 1, as nothing is clamped here.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  vec4 t = texture(uMainTex, vUv);
  fragColor = vec4(pow(t.rgb, vec3(2.2)), t.a) * vColor * uColor;
}
)";

// Positions are in the units of uScreen, from the top left with y down, hence the flipped y. On an
// 800 by 600 screen the point (200, 150) lands at (-0.5, 0.5). The z of aPosition is dropped and
// all corners get the same depth, so overlaps are settled by drawing order, not by depth.
const char* const kUiVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Unlike the particle stage this one has no conversion to linear, so its output suits a target
// that already holds display values.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Makes one triangle from gl_VertexID alone: ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), thus
// the corners (-1,-1), (3,-1) and (-1,3). The part on screen has vUv from 0 to 1, and there is no
// diagonal seam as with two triangles. Draw exactly three vertices, with a vertex array bound even
// though it holds no attributes, as the core profile demands.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages four diagonal taps and caps each channel at 64, so that a single extreme pixel cannot
// flood the glow. The threshold has a soft knee half its size: with uThreshold 1, a brightness of
// 0.5 gives nothing, 1 keeps an eighth of the colour and 2 keeps half. Scaling the whole colour by
// one factor preserves its hue. The small constants guard the divisions; with a threshold of 0 the
// knee vanishes and practically the whole colour passes.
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

// The weights, 0.5 for the centre and 0.125 for each of four corners, add up to 1, so an even area
// keeps its brightness from level to level. Change one and the others must follow.
const char* const kBloomDownFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 0.5;
  c += (texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
        texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb) * 0.125;
  fragColor = vec4(c, 1.0);
}
)";

// Four taps half a texel out smooth the blocks of the coarser level. Mixing instead of adding
// keeps the sum of the weights at 1: with uHigh 1, uLow 3 and uScatter 0.7 the result is 2.4.
const char* const kBloomUpFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uHigh;
uniform sampler2D uLow;
uniform vec2 uTexel;
uniform float uScatter;
out vec4 fragColor;
void main() {
  vec3 low = (texture(uLow, vUv + uTexel * vec2(-0.5, -0.5)).rgb + texture(uLow, vUv + uTexel * vec2(0.5, -0.5)).rgb +
              texture(uLow, vUv + uTexel * vec2(-0.5, 0.5)).rgb + texture(uLow, vUv + uTexel * vec2(0.5, 0.5)).rgb) * 0.25;
  fragColor = vec4(mix(texture(uHigh, vUv).rgb, low, uScatter), 1.0);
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

// The order of the steps matters. Fog comes after the blur, whose picture replaces the scene's
// colour, and is laid over both. Exposure, contrast and saturation work on linear light before the
// tone curve; grain comes after the 1/2.2 encoding. Contrast turns around 0.18: at exponent 2,
// 0.36 becomes 0.72 while 0.18 stays. With density 0.1 and start 10, a depth of 30 is 86% fog. The
// vignette uses vUv, not the bent uv, so it stays fixed to the frame. uGrain.z must be above 0
// while grain is on.
const char* const kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uBloom;
uniform sampler2D uBlur;
uniform vec2 uTexel;
uniform vec4 uDepthParams;   // near, far, orthographic
uniform vec4 uFog;           // on, density, start distance
uniform vec3 uFogColor;
uniform float uBloomIntensity;
uniform vec3 uBloomTint;
uniform int uDepthOfField;
uniform float uLensIntensity;
uniform float uLensScale;
uniform float uAberration;
uniform float uExposure;     // multiplier
uniform float uContrast;     // exponent around mid grey
uniform float uSaturation;   // multiplier
uniform vec3 uColorFilter;
uniform vec4 uVignette;      // centre x, y, intensity, smoothness
uniform vec3 uVignetteColor;
uniform vec4 uGrain;         // intensity, response, cell size, seed
uniform int uTonemap;
uniform int uKeepAlpha;      // 1 when the picture is laid over what is already there
out vec4 fragColor;

float viewDepth(float d) {
  float n = uDepthParams.x, f = uDepthParams.y;
  if (uDepthParams.z > 0.5) return n + d * (f - n);
  float z = d * 2.0 - 1.0;
  return 2.0 * n * f / (f + n - z * (f - n));
}

float hash(vec2 p) {
  p = fract(p * vec2(443.897, 441.423));
  p += dot(p, p.yx + 19.19);
  return fract((p.x + p.y) * p.x);
}

vec3 aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec2 uv = vUv;
  vec2 c = uv - 0.5;
  if (uLensIntensity != 0.0) {
    float r2 = dot(c, c);
    uv = 0.5 + c * (1.0 - uLensIntensity * r2) / max(uLensScale, 0.01);
    c = uv - 0.5;
  }
  vec4 scene = texture(uScene, uv);
  vec3 col = scene.rgb;
  if (uAberration > 0.0) {
    vec2 shift = c * dot(c, c) * uAberration * 0.12;
    col.r = texture(uScene, uv + shift).r;
    col.b = texture(uScene, uv - shift).b;
  }
  if (uDepthOfField != 0) {
    vec4 blur = texture(uBlur, uv);
    col = mix(col, blur.rgb, smoothstep(0.05, 0.6, blur.a));
  }
  if (uFog.x > 0.5) {
    float dist = viewDepth(texture(uDepth, uv).r);
    float amount = 1.0 - exp(-uFog.y * max(dist - uFog.z, 0.0));
    col = mix(col, uFogColor, amount);
  }
  if (uBloomIntensity > 0.0) col += texture(uBloom, uv).rgb * uBloomIntensity * uBloomTint;
  col *= uExposure * uColorFilter;
  col = pow(max(col, vec3(0.0)) / 0.18, vec3(uContrast)) * 0.18;
  float lum = dot(col, vec3(0.2126, 0.7152, 0.0722));
  col = max(vec3(lum) + (col - vec3(lum)) * uSaturation, vec3(0.0));
  if (uTonemap != 0) col = aces(col);
  if (uVignette.z > 0.0) {
    vec2 d = abs(vUv - uVignette.xy) * uVignette.z * 3.0;
    float v = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uVignette.w * 5.0, 0.01));
    col *= mix(uVignetteColor, vec3(1.0), v);
  }
  col = pow(clamp(col, 0.0, 1.0), vec3(1.0 / 2.2));
  if (uGrain.x > 0.0) {
    vec2 cell = floor(gl_FragCoord.xy / uGrain.z);
    float g = hash(cell + uGrain.w) - 0.5;
    float l = dot(col, vec3(0.2126, 0.7152, 0.0722));
    col += g * uGrain.x * 0.5 * mix(1.0, 1.0 - sqrt(l), uGrain.y);
  }
  fragColor = vec4(clamp(col, 0.0, 1.0), uKeepAlpha != 0 ? scene.a : 1.0);
}
)";

}  // namespace eng::shaders
