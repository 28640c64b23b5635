/*
 * Draws a whole frame with OpenGL: solid and see-through surfaces, particles, the flashlight's
 * shadow map, each camera's effects and the interface on top. Lights, fog and the shadow map are
 * worked out once, before the cameras whose draws read them. Each camera culls and sorts the
 * items, then draws them with a shader form picked by material, lights and fog into a scene
 * picture, which the post chain carries to the window or a texture. GL state set past the state
 * cache obliges a forget before the cache is used again. A separate warm-up runs the same draws
 * into tiny pictures.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/render/assets/procedural_textures.h"
#include "engine/render/assets/render_texture.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/scene/gltf_document.h"

namespace eng {
namespace {

// The shared index buffer covers this many quads, so a single particle or interface draw can hold
// no more: 16384 quads are 65536 vertices and 98304 indices.
constexpr int kMaxStreamQuads = 16384;

// Lighting adds up light, not screen values, so each channel is raised to 2.2: 0.5 becomes about
// 0.22. Negative channels are cut to 0 first, because a negative base with this exponent gives
// NaN; channels above 1 stay above 1.
Vec3 toLinear(const Color& c) { return {std::pow(std::max(c.r, 0.f), 2.2f), std::pow(std::max(c.g, 0.f), 2.2f), std::pow(std::max(c.b, 0.f), 2.2f)}; }
// Alpha is coverage rather than light and passes through unchanged.
Vec4 toLinear4(const Color& c) { return {toLinear(c), c.a}; }

GLenum glFactor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// How much a light matters to a thing: brighter and nearer first.
float importance(const LightDesc& l, const BoundingBox& b) {
  // A directional light has no distance to fall off over; this score keeps it ahead of lamps of
  // ordinary intensity when chooseLights has to cut its list.
  if (l.type == LightType::Directional) return 1e9f;
  const float d = b.distanceTo(l.position);
  // A negative score marks a light that cannot reach the box, and chooseLights drops it.
  if (d > l.range) return -1;
  // An intensity of 8 scores 8 at distance 0, and 8 / (1 + 9) = 0.8 at distance 3.
  return l.intensity / (1 + d * d);
}

// The spotlight seen as a camera. The shadow map is drawn through this view and the cookie is
// projected by it, so the two line up. The angle stays below 180 degrees, where a perspective
// projection breaks down, and the far plane stays beyond the near one even for a tiny range.
CameraView spotView(const LightDesc& l) {
  CameraView v;
  v.position = l.position;
  v.rotation = lookRotation(l.direction);
  v.fieldOfView = std::clamp(l.spotAngle, 1.f, 170.f);
  v.nearClip = 0.05f;
  v.farClip = std::max(l.range, 0.1f);
  return v;
}

// A camera that draws the whole screen over what was there.
bool fillsScreen(const CameraView& c, const RenderFrame& f) {
  if (c.target || c.clear != ClearMode::SolidColor) return false;
  const Vec4 r = c.pixelRect(targetSizeOf(c, f));
  // Half a pixel of slack absorbs rounding: on a screen 1920 wide, a right edge at 1919.6 still
  // counts as reaching the border.
  return r.x <= 0.5f && r.y <= 0.5f && r.x + r.z >= f.width - 0.5f && r.y + r.w >= f.height - 0.5f;
}

}  // namespace

// The bits stand in the order of the names handed to surfaces_ in the constructor, LIT first and
// SKINNED last. A new feature has to take the same place in both lists.
constexpr uint32_t kLit = 1, kNoise = 2, kTorch = 4, kShadow = 8, kSoftEdge = 16, kFog = 32, kPointLights = 64, kCopies = 128,
                   kDetail = 256, kSkinned = 512;
// The depth shader's forms.
constexpr uint32_t kDepthCopies = 1, kDepthSkinned = 2;
// A copy's matrices as the copy buffer holds them: the model matrix, then the normal matrix.
constexpr int kCopyFloats = 16 + 9;

// Both vertex stages get the skinning source in front of them. All of it sits inside its SKINNED
// condition, so the other forms compile without the Bones block.
GlRenderer::GlRenderer()
    : surfaces_("surface", std::string(shaders::kSkinning) + shaders::kSurfaceVertex, shaders::kSurfaceFragment,
                {"LIT", "NOISE", "TORCH", "SHADOW", "SOFT_EDGE", "FOG", "POINT_LIGHTS", "COPIES", "DETAIL", "SKINNED"}, "LIGHT_COUNT"),
      depth_("depth", std::string(shaders::kSkinning) + shaders::kDepthVertex, shaders::kDepthFragment, {"COPIES", "SKINNED"}) {}

// The GL context must still be current here, as the names are given back to it. GL skips names
// that are 0.
GlRenderer::~GlRenderer() {
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &white3d_);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteBuffers(1, &copyVbo_);
  glDeleteBuffers(1, &bonesUbo_);
  glDeleteBuffers(1, &quadIndices_);
}

// Gives false at the first step that fails, and makeGlRenderer then gives up the whole renderer.
bool GlRenderer::init() {
  using namespace shaders;
  // The plainest form and the fullest are built now, so that a broken shader shows at start.
  if (!surfaces_.get(0) || !surfaces_.get(kLit | kNoise | kTorch | kShadow | kFog | kPointLights | kCopies | kDetail, kMaxLightsPerDraw)) return false;
  // Form 1 of the depth shader is the one for copies; the skinned form is asked for in
  // renderShadowMap.
  if (!depth_.get(0) || !depth_.get(1) || !particle_.build("particle", kParticleVertex, kParticleFragment) ||
      !ui_.build("interface", kUiVertex, kUiFragment) || !post_.init())
    return false;

  // White is the neutral factor: a surface without a picture multiplies its colour by 1 and so
  // shows the material's colour as it is.
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  // GL's default minifying filter expects mipmaps. This texture has a single level, so with the
  // default it would count as incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenTextures(1, &white3d_);
  glBindTexture(GL_TEXTURE_3D, white3d_);
  glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Lookups beyond the border read the edge texels instead of wrapping round to the opposite side
  // of the map.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The surface shader reads the map through a sampler2DShadow, whose result is undefined unless
  // compare mode is on. With LEQUAL a point no farther from the light than the stored depth gives
  // 1, which means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  const GLenum none = GL_NONE;
  // This framebuffer has depth alone. Desktop GL 3.3 would report it incomplete if a draw or read
  // buffer still named a colour attachment that is not there.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk) {
    log::error("The shadow map cannot be made");
    return false;
  }

  glGenBuffers(1, &copyVbo_);
  glGenBuffers(1, &bonesUbo_);
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &quadIndices_);
  // The index buffer binding belongs to the vertex array, so quadIndices_ is bound while
  // streamVao_ is current. Later draws need only bind the vertex array to have the indices too.
  glBindVertexArray(streamVao_);
  std::vector<uint32_t> idx;
  idx.reserve(kMaxStreamQuads * 6);
  // Two triangles to a quad, sharing its first and third corners: quad 1 gives 4, 5, 6 and 4, 6,
  // 7.
  for (uint32_t q = 0; q < kMaxStreamQuads; ++q) idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);

  particleDot_ = makeParticleDotTexture(64);
  return true;
}

// Pictures are kept from frame to frame by size and kind, and stamped with the frame that asked
// for them so that idle ones can be dropped. Cameras of equal size and kind share one picture,
// which works because each is carried through the post chain before the next is drawn.
GlTarget& GlRenderer::sceneTarget(int w, int h, bool keepsAlpha) {
  // The key holds the width from bit 33 up, the height from bit 1 and the alpha flag in bit 0:
  // 1280 by 720 without alpha is (1280 << 33) | 1440.
  auto& t = sceneTargets_[(static_cast<uint64_t>(w) << 33) | (static_cast<uint64_t>(h) << 1) | (keepsAlpha ? 1u : 0u)];
  if (!t.target) t.target = std::make_unique<GlTarget>();
  t.lastUsed = frame_;
  // Half the bytes of half floats, and light above 1 kept for the glow; a picture laid over
  // another needs its alpha, and a driver that cannot draw into the small format gets the other.
  if (keepsAlpha || !t.target->ensure(w, h, GL_R11F_G11F_B10F, true)) t.target->ensure(w, h, GL_RGBA16F, true);
  return *t.target;
}

GLuint GlRenderer::surfaceTexture(const Texture2D* t) { return t ? textures_.get(*t, frame_, true) : white_; }

// Packs the frame's lights into the vectors the shader takes and sets one apart as the flashlight.
// torch_ and each desc point into the frame's own list, so they hold only as long as that frame's
// data does.
void GlRenderer::prepareLights(const RenderFrame& f) {
  lights_.clear();
  torch_ = nullptr;
  for (const LightDesc& l : f.lights) {
    // Lights that give nothing are dropped, and for point and spot lights the range check also
    // keeps 1/range^2 finite.
    if (l.intensity <= 0 || (l.type != LightType::Directional && l.range <= 0)) continue;
    GpuLight g;
    const float type = l.type == LightType::Point ? 0.f : l.type == LightType::Spot ? 1.f : 2.f;
    g.position = Vec4(l.position, 1.f / (l.range * l.range));
    g.color = Vec4(toLinear(l.color) * l.intensity, type);
    const float len = glm::length(l.direction);
    g.direction = Vec4(len > 0 ? l.direction / len : kForward, 0);
    const float cosOuter = std::cos(std::clamp(l.spotAngle, 0.1f, 179.f) * 0.5f * kDegToRad);
    // The angles are full cone widths, hence the halving. The inner cosine is held at least 0.001
    // above the outer one, or equal angles would divide by zero on the next line.
    const float cosInner = std::max(std::cos(std::clamp(l.innerSpotAngle, 0.f, l.spotAngle) * 0.5f * kDegToRad), cosOuter + 1e-3f);
    const float scale = 1.f / (cosInner - cosOuter);
    // The shader takes cosine * scale + offset, which runs from 0 at the outer edge to 1 at the
    // inner. Cones of 60 and 40 degrees have cosines 0.866 and 0.940, so the scale is about 13.6
    // and the offset about -11.8.
    g.spot = Vec4(scale, -cosOuter * scale, 0, 0);
    g.desc = &l;
    // The first spotlight with shadows or a cookie becomes the flashlight and stays out of the
    // common list, or surfaces would be lit by it twice. Later ones of the kind join that list and
    // shine as plain spots, without shadow or cookie.
    if (l.type == LightType::Spot && !torch_ && (l.shadows || l.cookie)) {
      torch_ = &l;
      torchGpu_ = g;
    } else {
      lights_.push_back(g);
    }
  }
}

// Fills the shadow map from the flashlight's point of view. It needs torch_ from prepareLights and
// runs once a frame, as the map does not depend on the camera.
void GlRenderer::renderShadowMap(const RenderFrame& f) {
  // Cleared first, so that each early return leaves surfaceProgram choosing forms without SHADOW.
  shadowValid_ = false;
  if (!torch_) return;
  const LightDesc& l = *torch_;
  const CameraView view = spotView(l);
  const Mat4 viewProj = view.projectionMatrix(1) * view.viewMatrix();
  // The matrix and the reach are set even when the light casts no shadows: the cookie is projected
  // with the one, and drawSurface tests surfaces against the other.
  spotMatrix_ = viewProj;
  torchReach_ = Frustum(viewProj);
  if (!l.shadows) return;
  const Frustum frustum(viewProj);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  // glClear obeys the depth mask, so depth writing has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only the far sides of closed shapes go into the map: half the work, and no acne on the lit
  // sides.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Positive values push the stored depth away from the light: once the slope of the face plus two
  // of the smallest depth steps.
  glPolygonOffset(1.f, 2.f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  shadowCasters_.clear();
  for (const DrawItem& it : f.items) {
    if (!it.mesh || !it.material || !it.castShadows || it.material->transparent()) continue;
    const BoundingBox b = it.mesh->bounds().transformed(it.world);
    // The depth test alone decides what ends up in the map, so nothing is sorted and the distance
    // stays 0.
    if (frustum.intersects(b)) shadowCasters_.push_back({&it, b, 0});
  }
  GlProgram* plain = depth_.get(0);
  GlProgram* copied = depth_.get(kDepthCopies);
  GlProgram* skinned = depth_.get(kDepthSkinned);
  // The light's view is the same for the whole pass, so each form gets it once, ahead of the
  // draws. glUniform writes to the program in use, hence the use before the set.
  for (GlProgram* p : {copied, plain, skinned})
    if (p) {
      p->use();
      p->set("uViewProj", viewProj);
    }
  const size_t groups = copies_.group(shadowCasters_, false, nullptr);
  for (size_t i = 0; i < groups; ++i) {
    const std::vector<const Queued*>& copies = copies_[i];
    // The front item speaks for its whole group: its mesh and submesh are drawn for each copy, so
    // a group may only hold draws that share them.
    const DrawItem& it = *copies.front()->item;
    const GlMesh& g = meshes_.get(*it.mesh, frame_);
    if (it.submesh < 0 || it.submesh >= static_cast<int>(g.submeshes.size()) || g.submeshes[it.submesh].count == 0) continue;
    const auto& r = g.submeshes[it.submesh];
    // GL takes the start as a byte offset into the bound index buffer, passed as a pointer: a
    // first index of 300 is byte 1200.
    const auto* first = reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t));
    glBindVertexArray(g.vao);
    if (copies.size() > 1) {
      copied->use();
      placeCopies(copies);
      glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, first, static_cast<GLsizei>(copies.size()));
    } else {
      // If the skinned form is not to be had, a bent mesh still casts the shadow of its unbent
      // shape.
      GlProgram* p = it.bones && skinned ? skinned : plain;
      p->use();
      p->set("uModel", it.world);
      if (it.bones) placeBones(*it.bones);
      glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, first);
    }
    ++stats_.drawCalls;
  }
  // The offset and the front-face culling belong to this pass alone; left on, they would shift
  // depths and turn the culling round in the cameras' draws.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  shadowValid_ = true;
  // Written out once, read by the draws the flashlight reaches: about the whole map.
  traffic_.written += 4.0 * kShadowSize * kShadowSize;
  traffic_.read += 4.0 * kShadowSize * kShadowSize;
}

// Fills order_ with the indices of the lights that reach the box, at most kMaxLightsPerDraw of
// them. drawSurface calls it before surfaceProgram and bindLights, which take the number and the
// choice of lights from it.
void GlRenderer::chooseLights(const BoundingBox& b) {
  order_.clear();
  for (int i = 0; i < static_cast<int>(lights_.size()); ++i)
    if (importance(*lights_[i].desc, b) >= 0) order_.push_back(i);
  if (order_.size() > kMaxLightsPerDraw) {
    // Only the front part is kept, so only that part is put in order; the rest is cut off right
    // after.
    std::partial_sort(order_.begin(), order_.begin() + kMaxLightsPerDraw, order_.end(),
                      [&](int a, int c) { return importance(*lights_[a].desc, b) > importance(*lights_[c].desc, b); });
    order_.resize(kMaxLightsPerDraw);
  }
  // An empty list counts as point lights only, since all_of holds for no elements.
  pointLightsOnly_ = std::all_of(order_.begin(), order_.end(), [&](int i) { return lights_[i].desc->type == LightType::Point; });
}

// Solves exp(-density * (d - start)) = 1/256 for d. With density 0.05 and start 10, log(256) is
// about 5.545, so the distance is 10 + 110.9 = 120.9. Without density nothing is ever covered,
// hence infinity.
float GlRenderer::Fog::opaqueDistance() const {
  // Past this, less than 1/256 of a surface's light comes through: nothing an 8-bit screen shows.
  return density > 0 ? startDistance + std::log(256.f) / density : std::numeric_limits<float>::infinity();
}

void GlRenderer::prepareFog(const RenderFrame& f) {
  // Starts from no fog each time, so a pass that was switched off or removed leaves nothing
  // behind.
  fog_ = {};
  if (!f.pipeline) return;
  for (const FullScreenPass& pass : f.pipeline->features)
    if (pass.active && pass.material && pass.material->shading == Shading::Fog) {
      fog_.on = true;
      fog_.color = toLinear(pass.material->color);
      // Below 0 the shader's fog amount would turn negative and brighten things with distance.
      fog_.density = std::max(pass.material->getFloat(FloatProperty::Density, 0.05f), 0.f);
      fog_.startDistance = pass.material->getFloat(FloatProperty::StartDistance, 0);
      // The first active fog pass wins; those after it are not looked at.
      return;
    }
}

// Sends the lights that chooseLights picked for this same surface. The form was compiled for
// exactly order_.size() lights, and the local arrays rely on that number never passing
// kMaxLightsPerDraw.
void GlRenderer::bindLights(const SurfaceForm& form) {
  const int n = static_cast<int>(order_.size());
  // With no lights the shader does not declare the arrays at all.
  if (n == 0) return;
  Vec4 pos[kMaxLightsPerDraw], col[kMaxLightsPerDraw], dir[kMaxLightsPerDraw], spot[kMaxLightsPerDraw];
  for (int i = 0; i < n; ++i) {
    const GpuLight& g = lights_[order_[i]];
    pos[i] = g.position;
    col[i] = g.color;
    dir[i] = g.direction;
    spot[i] = g.spot;
  }
  GlProgram::setArray(form.lightPos, pos, n);
  GlProgram::setArray(form.lightColor, col, n);
  GlProgram::setArray(form.lightDir, dir, n);
  GlProgram::setArray(form.lightSpot, spot, n);
}

void GlRenderer::applyBlend(const Material& m) {
  // Colour blends as the material says; coverage only ever grows.
  state_.blend(m.blends(), glFactor(m.srcBlend), glFactor(m.dstBlend));
  state_.depthWrite(m.zWrite);
  // Double-sided materials keep their back faces, and the surface shader turns the normal round
  // for those.
  state_.cull(!m.doubleSided);
}

// Sets what stays the same for all draws of one camera. The program must already be in use, since
// glUniform writes to the current one. Forms that lack some of these names are no trouble: their
// location is -1, which GL ignores.
void GlRenderer::setCameraUniforms(GlProgram& p) {
  p.set("uViewProj", camera_.viewProj);
  // Sampler values are texture units and have to agree with the bindings in renderCamera and
  // prepareSurfaces: 0 for the main picture, 1 for the shadow map, 2 for the cookie and 3 for the
  // noise.
  p.set("uMainTex", 0);
  p.set("uNoise3D", 3);
  p.set("uCameraPos", camera_.position);
  p.set("uCameraForward", camera_.forward);
  p.set("uFogColor", fog_.color);
  p.set("uFog", Vec2(fog_.density, fog_.startDistance));
  p.set("uAmbient", camera_.ambient);
  p.set("uShadowMap", 1);
  p.set("uCookie", 2);
  p.set("uSpotMatrix", spotMatrix_);
  if (torch_) {
    p.set("uTorchPos", torchGpu_.position);
    p.set("uTorchColor", Vec3(torchGpu_.color));
    p.set("uTorchDir", Vec3(torchGpu_.direction));
    p.set("uTorchSpot", Vec2(torchGpu_.spot));
  }
}

// Works out the features this draw needs, finds the shader form with exactly those and leaves it
// in use with the camera's uniforms set. Null means the form is not to be had, and drawSurface
// then skips the draw. For lit materials chooseLights must have run first, because
// pointLightsOnly_ comes from it.
GlRenderer::SurfaceForm* GlRenderer::surfaceProgram(const Material& m, int lightCount, bool torchReaches, bool copies, bool skinned) {
  uint32_t features = m.getTexture3D(VolumeProperty::Noise3D) ? kNoise : 0u;
  if (copies) features |= kCopies;
  if (skinned) features |= kSkinned;
  if (m.getFloat(FloatProperty::SoftEdge) > 0) features |= kSoftEdge;
  if (m.getFloat(FloatProperty::DetailScale) > 0) features |= kDetail;
  if (fog_.on) features |= kFog;
  if (m.shading == Shading::Lit) {
    features |= kLit;
    if (pointLightsOnly_) features |= kPointLights;
    if (torchReaches) features |= kTorch | (shadowValid_ ? kShadow : 0u);
  }
  // Unlit materials ask for 0 lights whatever order_ still holds from an earlier surface;
  // otherwise they would split into forms that differ in nothing.
  GlProgram* p = surfaces_.get(features, m.shading == Shading::Lit ? lightCount : 0);
  if (!p) return nullptr;
  // currentSurface_ mirrors the program GL has in use. Code that binds another one has to set it
  // to null, as drawParticles does, or this check would skip a use that is needed.
  if (p != currentSurface_) {
    p->use();
    currentSurface_ = p;
  }
  // Handles are looked up when a program is first met and kept under its address, so later draws
  // set uniforms without any search by name.
  auto [it, fresh] = surfaceForms_.try_emplace(p);
  SurfaceForm& form = it->second;
  if (fresh) {
    form.program = p;
    form.model = p->handle("uModel");
    form.normalMatrix = p->handle("uNormalMatrix");
    form.uvTransform = p->handle("uUvTransform");
    form.color = p->handle("uColor");
    form.emission = p->handle("uEmission");
    form.noiseStrength = p->handle("uNoiseStrength");
    form.noiseScale = p->handle("uNoiseScale");
    form.noiseDrift = p->handle("uNoiseDrift");
    form.softEdge = p->handle("uSoftEdge");
    form.detail = p->handle("uDetail");
    form.shine = p->handle("uShine");
    form.fogTint = p->handle("uFogTint");
    form.lightPos = p->handle("uLightPos");
    form.lightColor = p->handle("uLightColor");
    form.lightDir = p->handle("uLightDir");
    form.lightSpot = p->handle("uLightSpot");
  }
  // cameraPass_ goes up with each camera, so the first draw of a form in a pass sends the camera's
  // values and the following ones skip them.
  if (form.cameraPass != cameraPass_) {
    form.cameraPass = cameraPass_;
    setCameraUniforms(*p);
  }
  return &form;
}

// Only solid draws are gathered into copies. See-through ones have to keep their order from back
// to front, so renderCamera draws them one by one.
void GlRenderer::drawOpaque() {
  const size_t groups = copies_.group(opaque_, true, torch_ ? &torchReach_ : nullptr);
  for (size_t i = 0; i < groups; ++i) drawSurface(copies_[i]);
}

void GlRenderer::placeBones(const std::vector<Mat4>& bones) {
  static_assert(kMaxSkinJoints == 64, "the shaders' Bones block holds 64 matrices");
  // Joints past the 64th are left out, as the shader's block has no room for them. The store below
  // is given its full size even for fewer bones, because GL needs the bound buffer to cover the
  // whole block.
  const size_t n = std::min<size_t>(bones.size(), kMaxSkinJoints);
  glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo_);
  // A fresh store each draw, so that the driver never waits for the last draw's bones.
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(kMaxSkinJoints * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(Mat4)), bones.data());
  glBindBufferBase(GL_UNIFORM_BUFFER, kBonesBinding, bonesUbo_);
}

// Uploads 25 floats for each copy and points the per-copy attributes at them. That setup is
// recorded in whichever vertex array is bound, so the mesh's own has to be bound before the call.
void GlRenderer::placeCopies(std::span<const Queued* const> copies) {
  copyData_.resize(copies.size() * kCopyFloats);
  float* out = copyData_.data();
  for (const Queued* c : copies) {
    const Mat4& world = c->item->world;
    const glm::mat3 normal = normalMatrix(world);
    // glm keeps a matrix column after column without gaps, which is the order the attributes below
    // read it in.
    std::copy_n(&world[0][0], 16, out);
    std::copy_n(&normal[0][0], 9, out + 16);
    out += kCopyFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, copyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copyData_.size() * sizeof(float)), copyData_.data(), GL_STREAM_DRAW);
  constexpr GLsizei stride = kCopyFloats * sizeof(float);
  // A mat4 attribute takes four slots in a row, one for each column. Divisor 1 moves on to the
  // next values once per copy; with the default 0 they would move with every vertex.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kCopyModelAttribute + column);
    glVertexAttribPointer(kCopyModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(column * 4 * sizeof(float)));
    glVertexAttribDivisor(kCopyModelAttribute + column, 1);
  }
  // The normal matrix follows the 16 floats of the model matrix, so its columns start at bytes 64,
  // 76 and 88 of the 100 that each copy takes.
  for (GLuint column = 0; column < 3; ++column) {
    glEnableVertexAttribArray(kCopyNormalAttribute + column);
    glVertexAttribPointer(kCopyNormalAttribute + column, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>((16 + column * 3) * sizeof(float)));
    glVertexAttribDivisor(kCopyNormalAttribute + column, 1);
  }
}

// Draws one group with the mesh, material and bones of its first member. The order of steps
// matters: the lights are chosen before the form, since their number is compiled into it, and the
// form is in use before any uniform is set. A single draw gets its matrices as uniforms, several
// get them through placeCopies.
void GlRenderer::drawSurface(std::span<const Queued* const> copies) {
  const Queued& q = *copies.front();
  const DrawItem& it = *q.item;
  const Material& m = *it.material;
  const GlMesh& g = meshes_.get(*it.mesh, frame_);
  if (it.submesh < 0 || it.submesh >= static_cast<int>(g.submeshes.size())) return;
  const auto& r = g.submeshes[it.submesh];
  if (r.count == 0) return;
  const bool several = copies.size() > 1;
  BoundingBox bounds = q.bounds;
  // One choice of lights and one flashlight test serve the whole group, so the box has to enclose
  // every copy.
  for (const Queued* c : copies) bounds.add(c->bounds);
  if (m.shading == Shading::Lit) chooseLights(bounds);
  // A wall behind the flashlight or past its reach is spared its cookie, shadow and light.
  const bool torchReaches = torchForced_ ? *torchForced_ : torch_ && torchReach_.intersects(bounds);
  const SurfaceForm* form = surfaceProgram(m, static_cast<int>(order_.size()), torchReaches, several, it.bones != nullptr);
  if (!form) return;
  const SurfaceForm& f = *form;
  applyBlend(m);
  if (!several) {
    GlProgram::set(f.model, it.world);
    GlProgram::set(f.normalMatrix, normalMatrix(it.world));
  }
  GlProgram::set(f.uvTransform, Vec4(m.tiling, m.offset));
  GlProgram::set(f.color, toLinear4(m.color));
  const float emissionScale = m.getFloat(FloatProperty::EmissionIntensity, 1);
  GlProgram::set(f.emission, m.emissive() ? toLinear(m.emissionColor) * emissionScale : Vec3(0));
  state_.texture2D(0, surfaceTexture(m.mainTexture.get()));
  if (const auto& noise = m.getTexture3D(VolumeProperty::Noise3D)) {
    // The cache only knows 2D textures, so the noise is bound directly. Unit 0 is made active
    // again because texture2D binds there without selecting the unit first.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_3D, textures_.get(*noise, frame_));
    glActiveTexture(GL_TEXTURE0);
    GlProgram::set(f.noiseStrength, m.getFloat(FloatProperty::NoiseStrength, 0.5f));
    GlProgram::set(f.noiseScale, m.getFloat(FloatProperty::NoiseScale, 0.25f));
    // Dust and haze drift through the world at the material's speed, in lengths of the
    // texture a second.
    GlProgram::set(f.noiseDrift, Vec3(m.getFloat(FloatProperty::NoiseDriftX), m.getFloat(FloatProperty::NoiseDriftY), m.getFloat(FloatProperty::NoiseDriftZ)) * time_);
  }
  if (const float softEdge = m.getFloat(FloatProperty::SoftEdge); softEdge > 0) GlProgram::set(f.softEdge, softEdge);
  if (const float detail = m.getFloat(FloatProperty::DetailScale); detail > 0)
    GlProgram::set(f.detail, Vec2(detail, m.getFloat(FloatProperty::DetailStrength, 0.5f)));
  // What adds its light to what is behind it fades into the fog instead of taking its colour.
  if (fog_.on) GlProgram::set(f.fogTint, m.dstBlend == BlendFactor::One ? 0.f : 1.f);
  if (m.shading == Shading::Lit) {
    const float smoothness = std::clamp(m.smoothness, 0.f, 1.f);
    // Smoothness 0, 0.5 and 1 give a specular power of 2, 64 and 2048 with a strength of 0, 0.25
    // and 1: the smoother the surface, the smaller and brighter its highlight.
    GlProgram::set(f.shine, Vec2(std::exp2(10 * smoothness + 1), smoothness * smoothness));
    bindLights(f);
  }
  state_.vertexArray(g.vao);
  const auto* first = reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t));
  if (several) {
    placeCopies(copies);
    glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, first, static_cast<GLsizei>(copies.size()));
  } else {
    if (it.bones) placeBones(*it.bones);
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, first);
  }
  ++stats_.drawCalls;
  // Three indices make a triangle, and each copy counts.
  stats_.triangles += r.count / 3 * static_cast<int>(copies.size());
}

// Builds a quad facing the camera for each particle on the CPU and draws them in one call. Without
// world space, positions are taken through the emitter's matrix; the size is not, so a scaled
// emitter spreads its particles without enlarging them.
void GlRenderer::drawParticles(const ParticleDraw& d, const CameraView& cam, const Mat4& viewProj) {
  const ParticleSimulation& sim = *d.particles;
  if (sim.particles().empty()) return;
  const bool world = sim.settings.worldSpace;
  const Vec3 right = cam.rotation * kRight, up = cam.rotation * kUp, fwd = cam.forward();
  // Far ones first, so that blending layers them the right way round.
  std::vector<std::pair<float, const Particle*>> sorted;
  sorted.reserve(sim.particles().size());
  for (const Particle& p : sim.particles()) {
    const Vec3 w = world ? p.position : Vec3(d.emitter * Vec4(p.position, 1));
    // This is depth along the view direction, the same measure renderCamera uses to sort
    // see-through surfaces.
    sorted.emplace_back(glm::dot(w - cam.position, fwd), &p);
  }
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
  const size_t count = std::min<size_t>(sorted.size(), kMaxStreamQuads);
  stream_.clear();
  // Four corners of nine floats each: three for position, two for texture and four for colour.
  stream_.reserve(count * 36);
  static constexpr Vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (size_t i = 0; i < count; ++i) {
    const Particle& p = *sorted[i].second;
    const Vec3 centre = world ? p.position : Vec3(d.emitter * Vec4(p.position, 1));
    const float a = p.rotation * kDegToRad, ca = std::cos(a), sa = std::sin(a);
    const Vec4 colour = toLinear4(p.color);
    for (const Vec2& c : kCorners) {
      // Turns the corner in its own plane before it is laid along the camera's axes: at 90 degrees
      // (0.5, -0.5) becomes (0.5, 0.5). The texture coordinates come from the corner before the
      // turn, so the picture turns with the quad.
      const Vec2 rc(c.x * ca - c.y * sa, c.x * sa + c.y * ca);
      const Vec3 v = centre + (right * rc.x + up * rc.y) * p.size;
      stream_.insert(stream_.end(), {v.x, v.y, v.z, c.x + 0.5f, c.y + 0.5f, colour.x, colour.y, colour.z, colour.w});
    }
  }
  const Material& m = *d.material;
  particle_.use();
  // The particle program is now in use, so the next surface has to bind its own again, even if it
  // has the same form as the last one.
  currentSurface_ = nullptr;
  particle_.set("uViewProj", viewProj);
  particle_.set("uMainTex", 0);
  particle_.set("uColor", toLinear4(m.color));
  particle_.set("uCameraPos", cam.position);
  particle_.set("uCameraForward", cam.forward());
  // This shader has no form without fog; a density of 0 makes its fog amount come out as 0
  // instead.
  particle_.set("uFog", Vec2(fog_.on ? fog_.density : 0.f, fog_.startDistance));
  particle_.set("uFogColor", fog_.color);
  particle_.set("uFogTint", m.blends() && m.dstBlend == BlendFactor::One ? 0.f : 1.f);
  // Particles always blend; an opaque particle material is taken as the usual alpha blend.
  if (m.blends()) state_.blend(true, glFactor(m.srcBlend), glFactor(m.dstBlend));
  else state_.blend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Particles are still tested against the depth of solid things, but leave none of their own, or
  // overlapping quads would cut pieces out of each other.
  state_.depthWrite(false);
  state_.cull(false);
  state_.texture2D(0, surfaceTexture(m.mainTexture ? m.mainTexture.get() : particleDot_.get()));
  state_.vertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(float)), stream_.data(), GL_STREAM_DRAW);
  const GLsizei stride = 9 * sizeof(float);
  // drawUi uses the same vertex array with another layout, so the attributes are described again
  // for each draw.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glDisableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(count * 2);
}

// Takes out of both queues what stands behind the nearest solid things. opaque_ must already be
// sorted, because occluders are taken from its front until the triangle budget is used up.
void GlRenderer::cullHidden(const Mat4& viewProj, float nearClip) {
  // The nearest solid things, already first in the queue, stand in front of the rest.
  occlusion_.begin(viewProj, nearClip);
  int triangles = 0;
  for (const Queued& q : opaque_) {
    // The budget is checked before each item, so the last mesh taken may run past it.
    if (triangles >= kOccluderTriangles) break;
    // A bent mesh stands elsewhere than its vertices say; it hides nothing of what is behind.
    if (q.item->bones) continue;
    triangles += occlusion_.addOccluder(*q.item->mesh, q.item->submesh, q.item->world);
  }
  occlusion_.finish();
  auto hidden = [&](const Queued& q) { return occlusion_.hidden(q.bounds); };
  // remove_if keeps the order of what stays, so neither queue has to be sorted again.
  opaque_.erase(std::remove_if(opaque_.begin(), opaque_.end(), hidden), opaque_.end());
  transparent_.erase(std::remove_if(transparent_.begin(), transparent_.end(), hidden), transparent_.end());
}

// Draws the scene for one camera into an HDR picture, then has the post chain write it to the
// window or to the camera's texture. It works on a copy of the view, since fog may bring the far
// plane nearer.
void GlRenderer::renderCamera(const RenderFrame& f, const CameraView& shown) {
  const Vec2 size = targetSizeOf(shown, f);
  CameraView cam = shown;
  // What lies past the fog's opaque distance cannot be seen, so the far plane comes in and the
  // frustum test drops more: fog that closes at 120.9 turns a far plane of 1000 into 120.9. With a
  // density of 0 the distance is infinite and the camera's own far plane stays.
  if (fog_.on) cam.farClip = std::clamp(fog_.opaqueDistance(), cam.nearClip * 2, cam.farClip);
  const Vec4 rect = cam.pixelRect(size);
  // Edges are rounded, not widths, so cameras side by side meet without a gap or an overlap: a
  // border at 640.4 becomes 640 for both.
  const int x0 = std::clamp(static_cast<int>(std::lround(rect.x)), 0, static_cast<int>(size.x));
  const int y0 = std::clamp(static_cast<int>(std::lround(rect.y)), 0, static_cast<int>(size.y));
  const int x1 = std::clamp(static_cast<int>(std::lround(rect.x + rect.z)), 0, static_cast<int>(size.x));
  const int y1 = std::clamp(static_cast<int>(std::lround(rect.y + rect.w)), 0, static_cast<int>(size.y));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;

  GLuint outputFbo = 0;
  if (cam.target) {
    // Kept under the texture's id, by which drawUi finds the picture again.
    auto& rt = renderTextures_[cam.target->id()];
    if (!rt) rt = std::make_unique<GlTarget>();
    if (!rt->ensure(cam.target->width(), cam.target->height(), GL_RGBA8, false)) return;
    outputFbo = rt->fbo;
  }
  // The frame's render scale applies to the window only; a camera with a target is scaled by its
  // own pictureScale alone. A view of 1920 by 1080 at 0.75 is drawn at 1440 by 810.
  const float scale = std::clamp((cam.target ? 1.f : f.renderScale) * cam.pictureScale, 0.125f, 1.f);
  const int sw = std::max(1, static_cast<int>(std::lround(w * scale))), sh = std::max(1, static_cast<int>(std::lround(h * scale)));
  GlTarget& scene = sceneTarget(sw, sh, cam.clear != ClearMode::SolidColor);
  if (!scene.fbo) return;
  ++stats_.camerasDrawn;

  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  glViewport(0, 0, sw, sh);
  // An earlier draw may have left depth writing off, and the clear below would then keep the old
  // depth.
  glDepthMask(GL_TRUE);
  // A camera that keeps what is under it is blended over it after its effects, so its
  // own picture starts see-through.
  Vec3 bg = toLinear(cam.background);
  // Nothing drawn means nothing before the far plane: the fog's colour there.
  if (fog_.on) bg = glm::mix(bg, fog_.color, 1.f - std::exp(-fog_.density * std::max(cam.farClip - fog_.startDistance, 0.f)));
  if (cam.clear == ClearMode::SolidColor) glClearColor(bg.x, bg.y, bg.z, 1);
  else glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Taken from the area on screen rather than from the scaled picture, whose rounded sides can
  // have a slightly different shape.
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const Mat4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
  const Frustum frustum(viewProj);
  opaque_.clear();
  transparent_.clear();
  for (const DrawItem& it : f.items) {
    // The culling mask has 32 bits, and shifting by a number outside 0 to 31 is undefined, so such
    // layers are turned away before the shift.
    if (!it.mesh || !it.material || it.layer < 0 || it.layer > 31 || !(cam.cullingMask & (1u << it.layer))) continue;
    // A fog material is a full-screen effect that prepareFog reads; it is not drawn as a shape.
    if (it.material->shading == Shading::Fog) continue;
    const BoundingBox b = it.mesh->bounds().transformed(it.world);
    if (!frustum.intersects(b)) continue;
    // See-through things are layered back to front by their centres; solid ones go nearest
    // first by their nearest point, so that what is hidden fails the depth test before it is
    // shaded. Grouped by material instead, the order followed where the materials happened
    // to lie in memory, and a run that drew the far floor before the walls hiding it shaded a
    // quarter more.
    const bool seeThrough = it.material->transparent();
    const float dist = seeThrough ? glm::dot(b.center() - cam.position, cam.forward()) : b.distanceTo(cam.position);
    (seeThrough ? transparent_ : opaque_).push_back({&it, b, dist});
  }
  // The material's queue number goes before distance. Equal distances fall back on the material's
  // name, which stays the same from run to run, unlike an address.
  std::sort(opaque_.begin(), opaque_.end(), [](const Queued& a, const Queued& b) {
    if (a.item->material->renderQueue != b.item->material->renderQueue) return a.item->material->renderQueue < b.item->material->renderQueue;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.item->material->name < b.item->material->name;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const Queued& a, const Queued& b) {
    if (a.item->material->renderQueue != b.item->material->renderQueue) return a.item->material->renderQueue < b.item->material->renderQueue;
    return a.distance > b.distance;
  });
  if (!cam.orthographic) cullHidden(viewProj, cam.nearClip);

  // drawUi leaves the depth test and culling switched off at the end of a frame, so each camera
  // sets them again.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  ++cameraPass_;
  camera_ = {viewProj, cam.position, cam.forward(), toLinear(f.ambient)};
  // Units 1 to 3 are filled once for the whole camera. The plain white volume gives the 3D unit
  // something valid until a material binds its own noise.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, surfaceTexture(torch_ ? torch_->cookie : nullptr));
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_3D, white3d_);
  glActiveTexture(GL_TEXTURE0);
  // The bindings above did not go through the cache, and neither did the shadow pass or an earlier
  // camera's effects. Without this it could skip a change that is needed.
  state_.forget();
  currentSurface_ = nullptr;
  drawOpaque();

  // Particles come after the solid surfaces, whose depth hides them, and before the see-through
  // ones, which blend over them.
  for (const ParticleDraw& p : f.particles) {
    if (!p.particles || !p.material || p.layer < 0 || p.layer > 31 || !(cam.cullingMask & (1u << p.layer))) continue;
    if (!frustum.intersects(p.particles->bounds())) continue;
    drawParticles(p, cam, viewProj);
  }
  for (const Queued& q : transparent_) drawSurface(q);
  // The last draw may leave blending on and depth writing off; both go back to plain before the
  // effects run.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  PostSettings settings;
  if (cam.postProcessing) settings = resolvePostSettings(f.volumes, cam.position);
  // The picture goes out to memory for the effects to read; its depth only if the depth of
  // field reads it.
  traffic_.written += scene.colorBytes();
  if (cam.postProcessing && settings.depthOfField.mode.value != DepthOfField::Mode::Off) traffic_.written += scene.depthBytes();
  else scene.discardDepth();
  // GL's viewport counts rows from the bottom.
  const Vec4 viewport(x0, size.y - y1, w, h);
  stats_.drawCalls += post_.apply(scene, cam, cam.postProcessing ? &settings : nullptr, outputFbo, viewport,
                                  cam.clear != ClearMode::SolidColor, traffic_);
}

// Draws the interface straight onto the window after all cameras. Quads keep the order of the
// list, since later ones lie over earlier ones, and neighbours with the same texture share a draw.
void GlRenderer::drawUi(const UiDrawList& ui, int width, int height) {
  if (ui.quads.empty() || width <= 0 || height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_.use();
  // The draw list is laid out for its own screen size; stretch it onto the window.
  const float sw = ui.screenWidth > 0 ? static_cast<float>(ui.screenWidth) : static_cast<float>(width);
  const float sh = ui.screenHeight > 0 ? static_cast<float>(ui.screenHeight) : static_cast<float>(height);
  ui_.set("uScreen", Vec2(sw, sh));
  ui_.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);

  auto flush = [&](GLuint texture) {
    if (stream_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(float)), stream_.data(), GL_STREAM_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    // Two floats feed a vec3 attribute here; GL fills in the missing z as 0.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glDisableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    // A quad is 32 floats, four corners of eight: 320 floats are 10 quads and 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(stream_.size() / 32 * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stream_.clear();
  };

  GLuint current = 0;
  for (const UiQuad& q : ui.quads) {
    GLuint tex = white_;
    if (q.renderTextureId) {
      auto it = renderTextures_.find(q.renderTextureId);
      // A view whose camera has not drawn yet shows nothing rather than a white box.
      if (it == renderTextures_.end() || !it->second->fbo) continue;
      tex = it->second->color;
    } else if (q.texture) {
      tex = textures_.get(*q.texture, frame_, false);
    }
    // A change of texture ends the batch, and so does a full one, because the index buffer covers
    // no more quads.
    if (tex != current || stream_.size() / 32 >= static_cast<size_t>(kMaxStreamQuads)) {
      flush(current);
      current = tex;
    }
    // Texture rows start at the bottom, so the top corners take the upper v.
    const Vec2 uv[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMin.x, q.uvMin.y}};
    // Colours go out as they are, without toLinear, because this pass writes screen values
    // directly and no tone mapping follows.
    for (int i = 0; i < 4; ++i)
      stream_.insert(stream_.end(), {q.corners[i].x, q.corners[i].y, uv[i].x, uv[i].y, q.color.r, q.color.g, q.color.b, q.color.a});
  }
  flush(current);
  glDisable(GL_BLEND);
}

const FrameStats& GlRenderer::renderFrame(const RenderFrame& f) {
  // This number stamps the meshes, textures and scene pictures that are used, so the clean-up at
  // the end can tell which lie idle.
  ++frame_;
  time_ = f.time;
  stats_.drawCalls = stats_.triangles = stats_.camerasDrawn = 0;
  traffic_ = {};
  markVisible(f, stats_);
  // Kept for readScreen, which is called without a frame to take the size from.
  screenWidth_ = f.width;
  screenHeight_ = f.height;

  // Nothing tests depth on the screen itself (cameras keep their own), and a camera that fills
  // it with its own picture leaves nothing of a clear to see: clearing then costs a pass of
  // software GL's time for nothing.
  const bool filled = std::any_of(f.cameras.begin(), f.cameras.end(), [&](const CameraView& c) { return fillsScreen(c, f); });
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!filled) {
    glViewport(0, 0, std::max(f.width, 1), std::max(f.height, 1));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (GlTraffic::canDiscard()) {
    // Nor does a tiled GPU need the last frame's screen read back in under the new one.
    const GLenum screen[] = {GL_COLOR, GL_DEPTH};
    // GL_COLOR and GL_DEPTH name the buffers of the window's own framebuffer; the attachment names
    // are for framebuffer objects.
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, screen);
  } else {
    // Without the discard the old screen is counted as read back, at four bytes a pixel: 1920 by
    // 1080 adds about 8.3 million bytes.
    traffic_.read += 4.0 * f.width * f.height;
  }

  prepareLights(f);
  prepareFog(f);
  renderShadowMap(f);
  // Views that others show come first, then the screen's cameras, each group by depth.
  std::vector<const CameraView*> cams;
  for (const CameraView& c : f.cameras) cams.push_back(&c);
  // Stable, so cameras of equal depth keep the order of the frame's list and overlap the same way
  // each time.
  std::stable_sort(cams.begin(), cams.end(), [](const CameraView* a, const CameraView* b) {
    if ((a->target != nullptr) != (b->target != nullptr)) return a->target != nullptr;
    return a->depth < b->depth;
  });
  for (const CameraView* c : cams) renderCamera(f, *c);
  if (f.ui) drawUi(*f.ui, f.width, f.height);

  // With no vertex array bound, a later index buffer binding cannot change that of a mesh.
  glBindVertexArray(0);
  meshes_.evict(frame_);
  textures_.evict(frame_);
  // A picture of a size the pixel budget has left, or of a camera gone, is given back.
  std::erase_if(sceneTargets_, [&](const auto& entry) { return entry.second.lastUsed < frame_ - 2; });
  stats_.bytesWritten = traffic_.written;
  stats_.bytesRead = traffic_.read;
  return stats_;
}

// Draws the frame's items into a small picture without culling, singly and as copies, with and
// without the flashlight. The setup follows renderCamera's, and a change to the state there
// belongs here too, or the draws prepared would differ from those met in play.
void GlRenderer::prepareSurfaces(const RenderFrame& f, const GlTarget& scene) {
  const CameraView eye = f.cameras.empty() ? CameraView{} : f.cameras.front();
  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  glViewport(0, 0, scene.width, scene.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  ++cameraPass_;
  camera_ = {eye.projectionMatrix(1) * eye.viewMatrix(), eye.position, eye.forward(), toLinear(f.ambient)};
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, surfaceTexture(torch_ ? torch_->cookie : nullptr));
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_3D, white3d_);
  glActiveTexture(GL_TEXTURE0);
  state_.forget();
  currentSurface_ = nullptr;

  // A draw can come as copies when another draw shares its mesh and material.
  std::map<std::tuple<const Mesh*, int, const Material*>, int> seen;
  for (const DrawItem& it : f.items)
    if (it.mesh && it.material) ++seen[{it.mesh, it.submesh, it.material}];
  for (const DrawItem& it : f.items) {
    if (!it.mesh || !it.material || it.material->shading == Shading::Fog) continue;
    const Queued q{&it, it.mesh->bounds().transformed(it.world), 0};
    // The same item twice makes a group of two, which is enough to send drawSurface down its path
    // for copies.
    const Queued* pair[2] = {&q, &q};
    const bool copies = seen[{it.mesh, it.submesh, it.material}] > 1;
    for (const bool torch : {false, true}) {
      // Without a flashlight, or on an unlit material, the second round would only repeat the form
      // of the first.
      if (torch && (!torch_ || it.material->shading != Shading::Lit)) continue;
      // Takes the place of the reach test in drawSurface, which would pick just one of the two
      // forms. It is reset after the loop so that real frames go by reach again.
      torchForced_ = torch;
      drawSurface(q);
      if (copies && !it.material->transparent()) drawSurface({pair, 2});
    }
  }
  torchForced_.reset();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const ParticleDraw& p : f.particles)
    if (p.particles && p.material) drawParticles(p, eye, camera_.viewProj);
}

void GlRenderer::prepare(const RenderFrame& f) {
  // Software GL turns a shader into machine code for each form and each state it is drawn with,
  // the first time it is drawn so: a new form met in play held a frame up by tens of
  // milliseconds, the first close-up by hundreds. Each draw is made here once, in every form it
  // can take, into a picture too small to cost anything.
  ++frame_;
  time_ = f.time;
  prepareLights(f);
  prepareFog(f);
  // No map is drawn here; the flag only makes surfaceProgram choose the form with SHADOW, as a
  // real frame would.
  shadowValid_ = torch_ && torch_->shadows;
  if (torch_) {
    const CameraView view = spotView(*torch_);
    spotMatrix_ = view.projectionMatrix(1) * view.viewMatrix();
  }
  constexpr int kSize = 32;  // the glow needs a picture of 16 pixels or more
  // Large enough for the bigger of the two outputs below, 32 and 64 pixels square.
  if (!prepared_.ensure(2 * kSize, 2 * kSize, GL_RGBA8, false)) return;
  // The pictures of cameras laid over others are of another format, which is another form.
  const bool over = std::any_of(f.cameras.begin(), f.cameras.end(), [](const CameraView& c) { return c.clear != ClearMode::SolidColor; });
  for (const bool keepsAlpha : {false, true}) {
    if (keepsAlpha && !over) break;
    prepareSurfaces(f, sceneTarget(kSize, kSize, keepsAlpha));
  }
  GlTarget& scene = sceneTarget(kSize, kSize, false);
  // Each camera's post-processing, the last pass both pixel for pixel and scaled up.
  for (const CameraView& cam : f.cameras) {
    PostSettings settings;
    if (cam.postProcessing) settings = resolvePostSettings(f.volumes, cam.position);
    for (const int size : {kSize, 2 * kSize})
      post_.apply(scene, cam, cam.postProcessing ? &settings : nullptr, prepared_.fbo, Vec4(0, 0, size, size), cam.clear != ClearMode::SolidColor,
                  traffic_);
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the window back as RGBA with the top row first, at the size of the last frame drawn. It
// gives false when that size is empty or GL reports an error; width and height are written in
// either case.
bool GlRenderer::readScreen(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = screenWidth_;
  height = screenHeight_;
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows start at the bottom; images start at the top.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Rows are swapped from the outside in, and with an odd height the middle one stays: of 5 rows,
  // 0 changes with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &rgba[y * row];
    uint8_t* b = &rgba[(height - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return glGetError() == GL_NO_ERROR;
}

// Gives null when the context is too old or init fails. A context has to be current before the
// call, because its version is read first.
std::unique_ptr<Renderer> makeGlRenderer() {
  const bool desktop = epoxy_is_desktop_gl();
  // epoxy reports ten times the major version plus the minor, so 33 is 3.3 and 30 is 3.0.
  if (epoxy_gl_version() < (desktop ? 33 : 30)) {
    log::error(std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " is needed; this context offers " +
               std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10));
    return nullptr;
  }
  auto r = std::make_unique<GlRenderer>();
  if (!r->init()) return nullptr;
  return r;
}

}  // namespace eng
