#include "engine/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

}  // namespace

void OcclusionBuffer::begin(const Mat4& viewProj, float nearClip) {
  viewProj_ = viewProj;
  near_ = std::max(nearClip, 1e-4f);
  depth_.assign(static_cast<size_t>(kWidth) * kHeight, kFar);
  triangles_ = 0;
}

void OcclusionBuffer::addOccluder(const Mesh& mesh, int submesh, const Mat4& world) {
  if (submesh < 0 || submesh >= static_cast<int>(mesh.submeshes.size())) return;
  const Mat4 m = viewProj_ * world;
  // Each corner is moved once however many triangles share it.
  moved_.resize(mesh.vertices.size());
  movedIn_.resize(mesh.vertices.size(), 0);
  if (++occluder_ == 0) {
    std::fill(movedIn_.begin(), movedIn_.end(), 0);
    occluder_ = 1;
  }
  const auto& indices = mesh.submeshes[submesh];
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Corner c[3];
    for (int k = 0; k < 3; ++k) {
      const uint32_t index = indices[i + k];
      if (index >= mesh.vertices.size()) return;
      if (movedIn_[index] != occluder_) {
        const Vec4 p = m * Vec4(mesh.vertices[index].position, 1);
        moved_[index] = {p.x, p.y, p.w};
        movedIn_[index] = occluder_;
      }
      c[k] = moved_[index];
    }
    drawClipped(c, 3);
  }
}

void OcclusionBuffer::drawClipped(const Corner* in, int count) {
  // Cut away what lies before the near plane; a triangle becomes at most a quad.
  Corner out[4];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % count];
    const bool aIn = a.w >= near_, bIn = b.w >= near_;
    if (aIn) out[n++] = a;
    if (aIn != bIn) {
      const float t = (near_ - a.w) / (b.w - a.w);
      out[n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, near_};
    }
  }
  for (int i = 1; i + 1 < n; ++i) drawTriangle(out[0], out[i], out[i + 1]);
}

void OcclusionBuffer::drawTriangle(const Corner& a, const Corner& b, const Corner& c) {
  // Screen texels, y up as GL has it, so that front faces run counter-clockwise.
  auto screen = [](const Corner& p) { return Vec3((p.x / p.w * 0.5f + 0.5f) * kWidth, (p.y / p.w * 0.5f + 0.5f) * kHeight, 1 / p.w); };
  const Vec3 p0 = screen(a), p1 = screen(b), p2 = screen(c);
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(area > 0)) return;  // a back face, or edge on
  ++triangles_;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
  const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  const float inv = 1 / area;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float w0 = ((p1.x - px) * (p2.y - py) - (p2.x - px) * (p1.y - py)) * inv;
      const float w1 = ((p2.x - px) * (p0.y - py) - (p0.x - px) * (p2.y - py)) * inv;
      const float w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      // 1/w runs straight across the screen, so the distance is found through it.
      const float distance = 1 / (w0 * p0.z + w1 * p1.z + w2 * p2.z);
      float& d = depth_[static_cast<size_t>(y) * kWidth + x];
      d = std::min(d, distance);
    }
}

void OcclusionBuffer::finish() {
  // A texel's centre can be covered while a sliver of it is not: each texel counts only as far
  // as the farthest of it and its eight neighbours.
  eroded_.assign(depth_.size(), kFar);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      float far = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = std::clamp(x + dx, 0, kWidth - 1), ny = std::clamp(y + dy, 0, kHeight - 1);
          far = std::max(far, depth_[static_cast<size_t>(ny) * kWidth + nx]);
        }
      eroded_[static_cast<size_t>(y) * kWidth + x] = far;
    }
}

bool OcclusionBuffer::hidden(const BoundingBox& b) const {
  if (b.empty() || eroded_.empty()) return false;
  float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar, nearest = kFar;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
    const Vec4 c = viewProj_ * Vec4(p, 1);
    if (c.w < near_) return false;  // reaches the camera: never hidden
    const float sx = (c.x / c.w * 0.5f + 0.5f) * kWidth, sy = (c.y / c.w * 0.5f + 0.5f) * kHeight;
    minX = std::min(minX, sx);
    maxX = std::max(maxX, sx);
    minY = std::min(minY, sy);
    maxY = std::max(maxY, sy);
    nearest = std::min(nearest, c.w);
  }
  // The box's outline as whole texels, one more all round.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1), x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(maxX)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1), y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(maxY)) + 1);
  if (x0 > x1 || y0 > y1) return false;  // off the picture: the frustum test decides
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!(eroded_[static_cast<size_t>(y) * kWidth + x] < nearest)) return false;
  return true;
}

}  // namespace eng
