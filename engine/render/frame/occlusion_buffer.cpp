#include "engine/render/frame/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

// 1/w of nothing drawn: infinitely far.
constexpr float kEmpty = 0;

}  // namespace

void OcclusionBuffer::begin(const Mat4& viewProj, float nearClip) {
  viewProj_ = viewProj;
  near_ = std::max(nearClip, 1e-4f);
  depth_.assign(static_cast<size_t>(kWidth) * kHeight, kEmpty);
  triangles_ = 0;
}

int OcclusionBuffer::addOccluder(const Mesh& mesh, int submesh, const Mat4& world) {
  if (submesh < 0 || submesh >= static_cast<int>(mesh.submeshes.size())) return 0;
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
      if (index >= mesh.vertices.size()) return static_cast<int>(i / 3);
      if (movedIn_[index] != occluder_) {
        const Vec4 p = m * Vec4(mesh.vertices[index].position, 1);
        moved_[index] = {p.x, p.y, p.w};
        movedIn_[index] = occluder_;
      }
      c[k] = moved_[index];
    }
    drawClipped(c);
  }
  return static_cast<int>(indices.size() / 3);
}

void OcclusionBuffer::drawClipped(const Corner (&in)[3]) {
  // Cut away what lies before the near plane; a triangle becomes at most a quad.
  Corner out[4];
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % 3];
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
  // Screen texels, y up as GL has it, so that front faces run counter-clockwise. 1/w runs
  // straight across the screen, so the picture keeps it rather than the distance: the nearest
  // is the largest, and no texel needs a division.
  auto screen = [](const Corner& p) {
    const float nearness = 1 / p.w;
    return Vec3((p.x * nearness * 0.5f + 0.5f) * kWidth, (p.y * nearness * 0.5f + 0.5f) * kHeight, nearness);
  };
  const Vec3 p0 = screen(a), p1 = screen(b), p2 = screen(c);
  const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!(area > 0)) return;  // a back face, or edge on
  ++triangles_;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
  const int x1 = std::min(kWidth - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
  if (x0 > x1 || y0 > y1) return;
  // Each corner's weight is a plane over the screen, stepped texel by texel.
  const float inv = 1 / area;
  struct Edge {
    float dx, dy, at;  // per texel right, per texel up, at the first texel's centre
  };
  const float cx = x0 + 0.5f, cy = y0 + 0.5f;
  auto edge = [&](const Vec3& p, const Vec3& q) {
    return Edge{(p.y - q.y) * inv, (q.x - p.x) * inv, ((p.x - cx) * (q.y - cy) - (q.x - cx) * (p.y - cy)) * inv};
  };
  const Edge e0 = edge(p1, p2), e1 = edge(p2, p0);
  const Edge z{e0.dx * p0.z + e1.dx * p1.z - (e0.dx + e1.dx) * p2.z, e0.dy * p0.z + e1.dy * p1.z - (e0.dy + e1.dy) * p2.z,
               e0.at * p0.z + e1.at * p1.z + (1 - e0.at - e1.at) * p2.z};
  for (int y = y0; y <= y1; ++y) {
    const float row = static_cast<float>(y - y0);
    float w0 = e0.at + e0.dy * row, w1 = e1.at + e1.dy * row, nearness = z.at + z.dy * row;
    float* texel = &depth_[static_cast<size_t>(y) * kWidth + x0];
    for (int x = x0; x <= x1; ++x, ++texel, w0 += e0.dx, w1 += e1.dx, nearness += z.dx)
      if (w0 >= 0 && w1 >= 0 && w0 + w1 <= 1) *texel = std::max(*texel, nearness);
  }
}

void OcclusionBuffer::finish() {
  // A texel's centre can be covered while a sliver of it is not: each texel counts only as far
  // as the farthest of it and its eight neighbours, taken along the rows and then the columns.
  auto at = [](int x, int y) { return static_cast<size_t>(std::clamp(y, 0, kHeight - 1)) * kWidth + std::clamp(x, 0, kWidth - 1); };
  rows_.resize(depth_.size());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) rows_[at(x, y)] = std::min({depth_[at(x - 1, y)], depth_[at(x, y)], depth_[at(x + 1, y)]});
  eroded_.resize(depth_.size());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) eroded_[at(x, y)] = std::min({rows_[at(x, y - 1)], rows_[at(x, y)], rows_[at(x, y + 1)]});
}

bool OcclusionBuffer::hidden(const BoundingBox& b) const {
  if (b.empty() || eroded_.empty()) return false;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  float minX = kInf, minY = kInf, maxX = -kInf, maxY = -kInf, nearest = kInf;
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
      if (!(eroded_[static_cast<size_t>(y) * kWidth + x] * nearest > 1)) return false;
  return true;
}

}  // namespace eng
