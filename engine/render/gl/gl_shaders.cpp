#include "engine/render/gl/gl_shaders.h"

namespace eng::shaders {

const char* const kSkinning = R"(
#ifdef SKINNED
// Each vertex follows up to four bones, blended by its weights; the bones place it in the
// mesh's own space, and the model matrix takes it on from there.
in vec4 aJoints;
in vec4 aWeights;
layout(std140) uniform Bones { mat4 uBones[64]; };
mat4 skinning() {
  return uBones[int(aJoints.x)] * aWeights.x + uBones[int(aJoints.y)] * aWeights.y +
         uBones[int(aJoints.z)] * aWeights.z + uBones[int(aJoints.w)] * aWeights.w;
}
#endif
)";

const char* const kSurfaceVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
#ifdef COPIES
// Copies of one mesh in one draw, each placed by matrices of its own.
in mat4 aModel;
in mat3 aNormalMatrix;
#define MODEL aModel
#define NORMAL_MATRIX aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#endif
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef TORCH
// The flashlight's projection is straight in the world, so it can be taken at the corners and
// spread over the triangle; lifted off the surface a little against shadow acne.
uniform mat4 uSpotMatrix;
out vec4 vSpot;
#endif
void main() {
#ifdef SKINNED
  mat4 skin = skinning();
  vec4 w = MODEL * (skin * vec4(aPosition, 1.0));
  vNormal = NORMAL_MATRIX * (mat3(skin) * aNormal);
#else
  vec4 w = MODEL * vec4(aPosition, 1.0);
  vNormal = NORMAL_MATRIX * aNormal;
#endif
  vWorld = w.xyz;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#ifdef TORCH
  vSpot = uSpotMatrix * vec4(w.xyz + normalize(vNormal) * 0.03, 1.0);
#endif
  gl_Position = uViewProj * w;
}
)";

// Compiled in several forms, chosen by the lines put in front of it (COPIES, in the vertex
// stage, for copies of a mesh drawn in one call; SKINNED for a mesh its bones bend): LIT for lit surfaces,
// NOISE for those that also take a 3D noise texture, TORCH when the flashlight is on, SHADOW
// when it casts shadows, SOFT_EDGE for see-through shapes that fade where they are seen edge
// on (a beam of light has no outline), FOG when the fog is on, POINT_LIGHTS when every other
// light on the surface is a point light, DETAIL for surfaces that take their own picture again
// finer, and LIGHT_COUNT for their number.
// Software GL runs both sides of every branch and every turn of a loop it cannot count, so
// a feature a surface does not use must not be in its shader at all.
//
// Lights: position and 1/range^2; colour times intensity and the type (0 point, 1 spot,
// 2 directional); direction; spot falloff scale and offset. The flashlight is apart from the
// others: it alone has the shadow map and the cookie.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform vec3 uCameraPos;
out vec4 fragColor;
#ifdef FOG
// Each surface fogs itself by its own distance, so the picture needs no fog pass of its own.
uniform vec3 uCameraForward;
uniform vec3 uFogColor;
uniform vec2 uFog;       // density per metre, start distance
uniform float uFogTint;  // 0 for surfaces that add their light: they only fade
#endif
#ifdef SOFT_EDGE
uniform float uSoftEdge;
#endif
#ifdef DETAIL
uniform vec2 uDetail;  // how many times finer, how strongly
#endif
#ifdef NOISE
uniform sampler3D uNoise3D;
uniform float uNoiseStrength;
uniform float uNoiseScale;
uniform vec3 uNoiseDrift;
#endif
#ifdef LIT
uniform vec2 uShine;  // specular power and strength, from the smoothness
uniform vec3 uAmbient;
#if LIGHT_COUNT > 0
uniform vec4 uLightPos[LIGHT_COUNT];
uniform vec4 uLightColor[LIGHT_COUNT];
uniform vec4 uLightDir[LIGHT_COUNT];
uniform vec4 uLightSpot[LIGHT_COUNT];
#endif
#ifdef TORCH
uniform vec4 uTorchPos;
uniform vec3 uTorchColor;
uniform vec3 uTorchDir;
uniform vec2 uTorchSpot;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uCookie;
in vec4 vSpot;
#endif

float falloff(float d2, float invRange2) {
  float f = d2 * invRange2;
  float edge = clamp(1.0 - f * f, 0.0, 1.0);
  return edge * edge / (1.0 + 25.0 * f);
}

vec3 shade(vec3 lightColor, vec3 l, float atten, vec3 n, vec3 v, vec3 albedo, float power, float shine) {
  float ndl = max(dot(n, l), 0.0);
  // x^power near x = 1 without a pow: (1 - power (1 - x) / 4)^4.
  float t = max(1.0 - power * 0.25 * (1.0 - dot(n, normalize(l + v))), 0.0);
  t *= t;
  float specular = t * t * shine;
  return lightColor * (atten * ndl) * (albedo + specular);
}

#ifdef TORCH
vec3 torch(vec3 n, vec3 v, vec3 albedo, float power, float shine) {
  vec3 d = uTorchPos.xyz - vWorld;
  float d2 = max(dot(d, d), 1e-6);
  vec3 l = d * inversesqrt(d2);
  float a = clamp(dot(-l, uTorchDir) * uTorchSpot.x + uTorchSpot.y, 0.0, 1.0);
  float atten = falloff(d2, uTorchPos.w) * a * a;
  vec3 q = vSpot.xyz / vSpot.w * 0.5 + 0.5;
  vec3 cookie = texture(uCookie, q.xy).rgb;
#ifdef SHADOW
  // One fetch: linear filtering of a depth-compare texture already blends four texels.
  atten *= q.z < 1.0 ? texture(uShadowMap, vec3(q.xy, q.z - 0.0015)) : 1.0;
#endif
  return shade(uTorchColor * cookie, l, atten, n, v, albedo, power, shine);
}
#endif
#endif

void main() {
  vec4 albedo = texture(uMainTex, vUv) * uColor;
#ifdef DETAIL
  // The same picture many times finer, as it differs from its own mean colour (its smallest
  // mip): crisp grain up close over the broad pattern, which it also breaks where that repeats.
  vec3 fine = texture(uMainTex, vUv * uDetail.x + vec2(0.37, 0.61)).rgb;
  vec3 mean = max(textureLod(uMainTex, vUv, 16.0).rgb, vec3(0.02));
  albedo.rgb *= mix(vec3(1.0), fine / mean, uDetail.y);
#endif
#ifdef NOISE
  albedo.rgb *= max(mix(1.0, texture(uNoise3D, vWorld * uNoiseScale + uNoiseDrift).r * 2.0, uNoiseStrength), 0.0);
#endif
#ifdef SOFT_EDGE
  albedo.rgb *= pow(abs(dot(normalize(vNormal), normalize(uCameraPos - vWorld))), uSoftEdge);
#endif
  vec3 color = albedo.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorld);
  float power = uShine.x;
  float shine = uShine.y;
  color = uAmbient * albedo.rgb;
#if LIGHT_COUNT > 0
  for (int i = 0; i < LIGHT_COUNT; ++i) {
#ifdef POINT_LIGHTS
    // Lamps: no branch on the kind of light, which software GL would pay for on both sides.
    vec3 d = uLightPos[i].xyz - vWorld;
    float d2 = max(dot(d, d), 1e-6);
    vec3 l = d * inversesqrt(d2);
    float atten = falloff(d2, uLightPos[i].w);
#else
    vec3 l;
    float atten = 1.0;
    if (uLightColor[i].w > 1.5) {
      l = -uLightDir[i].xyz;
    } else {
      vec3 d = uLightPos[i].xyz - vWorld;
      float d2 = max(dot(d, d), 1e-6);
      l = d * inversesqrt(d2);
      atten = falloff(d2, uLightPos[i].w);
      if (uLightColor[i].w > 0.5) {
        float a = clamp(dot(-l, uLightDir[i].xyz) * uLightSpot[i].x + uLightSpot[i].y, 0.0, 1.0);
        atten *= a * a;
      }
    }
#endif
    color += shade(uLightColor[i].rgb, l, atten, n, v, albedo.rgb, power, shine);
  }
#endif
#ifdef TORCH
  color += torch(n, v, albedo.rgb, power, shine);
#endif
#endif
  color += uEmission;
#ifdef FOG
  float fog = 1.0 - exp(-uFog.x * max(dot(vWorld - uCameraPos, uCameraForward) - uFog.y, 0.0));
  color = color * (1.0 - fog) + uFogColor * (fog * uFogTint);
#endif
  fragColor = vec4(color, albedo.a);
}
)";

// Compiled plain, with COPIES and with SKINNED, as the surfaces' vertex stage is.
const char* const kDepthVertex = R"(
in vec3 aPosition;
#ifdef COPIES
in mat4 aModel;
#define MODEL aModel
#else
uniform mat4 uModel;
#define MODEL uModel
#endif
uniform mat4 uViewProj;
void main() {
#ifdef SKINNED
  gl_Position = uViewProj * MODEL * (skinning() * vec4(aPosition, 1.0));
#else
  gl_Position = uViewProj * MODEL * vec4(aPosition, 1.0);
#endif
}
)";

const char* const kDepthFragment = R"(
void main() {}
)";

const char* const kParticleVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec2 uFog;  // as on surfaces; density 0 without fog
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
  vUv = aUv;
  vColor = aColor;
  // Particles are small: their fog is worked out at their corners.
  vFog = 1.0 - exp(-uFog.x * max(dot(aPosition - uCameraPos, uCameraForward) - uFog.y, 0.0));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform float uFogTint;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * vColor * uColor;
  fragColor = vec4(c.rgb * (1.0 - vFog) + uFogColor * (vFog * uFogTint), c.a);
}
)";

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

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace eng::shaders
