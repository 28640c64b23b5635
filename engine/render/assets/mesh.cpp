/*
 * Builds triangle meshes on the CPU and keeps their bounds and identity up to date. The shape
 * builders mostly go through three helpers, which add quads, surfaces of revolution and discs to
 * submesh 0, and end with changed(), which recomputes the bounds and raises the version. append()
 * merges one mesh into a single submesh of another. A serial is drawn at construction, so a copy
 * counts as a new mesh, while assignment keeps the target's serial and raises its version.
 */
#include "engine/render/assets/mesh.h"

#include <atomic>
#include <cmath>

namespace eng {
namespace {

// Atomic, so that meshes made on different threads get different numbers. The first one is 1.
uint64_t nextSerial() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

constexpr float kPi = 3.14159265358979f;

// Splits the quad a, b, c, d into the triangles a-b-c and a-c-d. It adds four vertices of its own,
// so neighbouring faces keep separate normals and their shared edge stays sharp. The texture runs
// from (0, 0) at a to `uvScale` at c.
void addQuad(Mesh& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n, Vec2 uvScale) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}});
  m.vertices.push_back({b, n, {uvScale.x, 0}});
  m.vertices.push_back({c, n, {uvScale.x, uvScale.y}});
  m.vertices.push_back({d, n, {0, uvScale.y}});
  auto& idx = m.submeshes[0];
  idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring-by-ring surface of revolution around y: `profile` gives (radius, height, normal
// radius, normal height) for each ring from bottom to top.
void addLathe(Mesh& m, const std::vector<Vec4>& profile, const std::vector<float>& ringV, int segments) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (size_t r = 0; r < profile.size(); ++r) {
    // Each ring has one vertex more than it has segments: the last lies where the first does but
    // has u = 1 instead of 0. If they were shared, the whole texture would run backwards across
    // the last segment.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float a = u * 2 * kPi;
      const float cx = std::cos(a), sz = std::sin(a);
      const Vec4& p = profile[r];
      m.vertices.push_back({{p.x * cx, p.y, p.x * sz}, glm::normalize(Vec3(p.z * cx, p.w, p.z * sz)), {u, ringV[r]}});
    }
  }
  auto& idx = m.submeshes[0];
  const auto stride = static_cast<uint32_t>(segments + 1);
  // Written as r + 1 < size so that an empty profile does not wrap below zero.
  for (uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // The four corners of a patch between two rings. With 24 segments the stride is 25, so with
      // base 0, ring 1 and step 2 they are 27, 28 and, one ring up, 52 and 53.
      const uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      idx.insert(idx.end(), {i0, i1, i2, i1, i3, i2});
    }
}

// Makes a fan around a centre vertex. The edge gets vertices of its own with the flat normal, so a
// cylinder's rim is not shaded round. `up` has to choose both the normal and the winding, or the
// disc would face away from its normal. The texture shows the circle that fits inside the unit
// square.
void addDisc(Mesh& m, float radius, float y, bool up, int segments) {
  const auto centre = static_cast<uint32_t>(m.vertices.size());
  const Vec3 n(0, up ? 1 : -1, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = static_cast<float>(s) / segments * 2 * kPi;
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  auto& idx = m.submeshes[0];
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    if (up) idx.insert(idx.end(), {centre, centre + s + 1, centre + s + 2});
    else idx.insert(idx.end(), {centre, centre + s + 2, centre + s + 1});
  }
}

}  // namespace

Mesh::Mesh(std::string n) : name(std::move(n)), serial_(nextSerial()) {}

// The copy can change on its own, so it needs its own serial; with a shared one, caches could not
// tell the two apart. The bounds can be copied because the vertices are the same.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), submeshes(o.submeshes), skin(o.skin), boundsPadding(o.boundsPadding),
      serial_(nextSerial()), bounds_(o.bounds_) {}

Mesh& Mesh::operator=(const Mesh& o) {
  if (this == &o) return *this;
  name = o.name;
  vertices = o.vertices;
  submeshes = o.submeshes;
  skin = o.skin;
  boundsPadding = o.boundsPadding;
  // Must come after the vertices and padding are assigned, since the bounds are computed from
  // them.
  changed();
  return *this;
}

void Mesh::changed() {
  ++version_;
  bounds_ = {};
  for (const Vertex& v : vertices) bounds_.add(v.position);
  // An empty mesh has no extent to pad. For the rest, adding a point beyond each corner widens
  // every side: y from -1 to 1 with a padding of 0.5 becomes -1.5 to 1.5.
  if (boundsPadding > 0 && !vertices.empty()) {
    bounds_.add(bounds_.min - Vec3(boundsPadding));
    bounds_.add(bounds_.max + Vec3(boundsPadding));
  }
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : submeshes) n += s.size() / 3;
  return static_cast<int>(n);
}

void Mesh::append(const Mesh& part, const Mat4& transform, int submesh) {
  if (submesh < 0) submesh = 0;
  // Submeshes skipped over are created empty: appending to 3 on a new mesh also makes 1 and 2.
  if (static_cast<size_t>(submesh) >= submeshes.size()) submeshes.resize(submesh + 1);
  const auto base = static_cast<uint32_t>(vertices.size());
  // Normals need a matrix of their own, because an uneven scale would tilt them off the surface.
  const glm::mat3 normals = normalMatrix(transform);
  // A mirroring transform turns triangles inside out; swap their winding to keep fronts out.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  for (const Vertex& v : part.vertices)
    vertices.push_back({Vec3(transform * Vec4(v.position, 1)), glm::normalize(normals * v.normal), v.uv});
  auto& idx = submeshes[submesh];
  // All submeshes of the part end up in the one chosen, and its indices are shifted past the
  // vertices already here.
  for (const auto& s : part.submeshes)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      idx.push_back(base + s[i]);
      idx.push_back(base + s[mirrored ? i + 2 : i + 1]);
      idx.push_back(base + s[mirrored ? i + 1 : i + 2]);
    }
  changed();
}

Mesh Mesh::box(const Vec3& size, float uvPerUnit) {
  Mesh m("Cube");
  const Vec3 h = size * 0.5f;
  // With `uvPerUnit` 2, a face 4 wide and 3 high gets (8, 6), so the texture repeats eight times
  // across.
  auto uv = [&](float w, float hgt) { return uvPerUnit > 0 ? Vec2(w, hgt) * uvPerUnit : Vec2(1); };
  // Each face counter-clockwise seen from outside, texture upright.
  addQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1}, uv(size.x, size.y));
  addQuad(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1}, uv(size.x, size.y));
  addQuad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0}, uv(size.z, size.y));
  addQuad(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0}, uv(size.z, size.y));
  addQuad(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0}, uv(size.x, size.z));
  addQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0}, uv(size.x, size.z));
  m.changed();
  return m;
}

Mesh Mesh::plane(float size, float uvPerUnit) {
  Mesh m("Plane");
  const float h = size * 0.5f;
  const Vec2 uv = uvPerUnit > 0 ? Vec2(size * uvPerUnit) : Vec2(1);
  addQuad(m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0}, uv);
  m.changed();
  return m;
}

Mesh Mesh::quad() {
  Mesh m("Quad");
  addQuad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}, Vec2(1));
  m.changed();
  return m;
}

Mesh Mesh::sphere(float radius, int rings, int segments) {
  Mesh m("Sphere");
  std::vector<Vec4> profile;
  std::vector<float> v;
  for (int r = 0; r <= rings; ++r) {
    // Goes from -90 degrees at the bottom pole to 90 at the top, so `rings` bands need rings + 1
    // rows. On a sphere the cosine and sine also serve as the normal.
    const float a = -kPi / 2 + kPi * r / rings;
    profile.push_back({radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a)});
    v.push_back(static_cast<float>(r) / rings);
  }
  addLathe(m, profile, v, segments);
  m.changed();
  return m;
}

Mesh Mesh::capsule(float radius, float height, int segments) {
  Mesh m("Capsule");
  // Half the straight part between the caps: height 2 and radius 0.5 give 0.5. A height below the
  // diameter gives 0, which leaves a sphere.
  const float half = std::max(height * 0.5f - radius, 0.f);
  const int capRings = std::max(segments / 4, 2);
  std::vector<Vec4> profile;
  std::vector<float> v;
  auto add = [&](float a, float centreY) {
    profile.push_back({radius * std::cos(a), centreY + radius * std::sin(a), std::cos(a), std::sin(a)});
    // v follows the height, not the ring number, so the texture is not squeezed into the caps. By
    // default the straight part runs from 0.25 to 0.75.
    v.push_back((centreY + radius * std::sin(a) + half + radius) / (2 * (half + radius)));
  };
  for (int r = 0; r <= capRings; ++r) add(-kPi / 2 + kPi / 2 * r / capRings, -half);
  // Both loops include the widest ring, one at each end of the straight part; the band between
  // those two is the wall.
  for (int r = 0; r <= capRings; ++r) add(kPi / 2 * r / capRings, half);
  addLathe(m, profile, v, segments);
  m.changed();
  return m;
}

Mesh Mesh::cylinder(float radius, float height, int segments) {
  Mesh m("Cylinder");
  const float h = height * 0.5f;
  addLathe(m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, {0, 1}, segments);
  addDisc(m, radius, h, true, segments);
  addDisc(m, radius, -h, false, segments);
  m.changed();
  return m;
}

Mesh Mesh::cone(float radius, float length, int segments) {
  Mesh m("Cone");
  // Turned around y, then laid along +z.
  const float slant = std::sqrt(radius * radius + length * length);
  // The normal is at right angles to the sloping side: radius 3 and length 4 give a slant of 5 and
  // the normal (0.8, -0.6), which leans back towards the tip.
  const float nr = length / slant, nh = -radius / slant;
  addLathe(m, {{0, 0, nr, nh}, {radius, length, nr, nh}}, {0, 1}, segments);
  for (Vertex& v : m.vertices) {
    // A quarter turn around x that takes y to z. It is a rotation, not a mirroring, so the winding
    // stays right.
    v.position = {v.position.x, -v.position.z, v.position.y};
    v.normal = {v.normal.x, -v.normal.z, v.normal.y};
  }
  m.changed();
  return m;
}

Mesh Mesh::fromTriangles(const std::vector<Vec3>& corners, std::string name) {
  Mesh m(std::move(name));
  // One or two corners left over at the end are ignored.
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    const Vec3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
    // Left-handed axes: counter-clockwise from the front means this order of the cross product.
    Vec3 n = glm::cross(c - a, b - a);
    const float len = glm::length(n);
    // A triangle without area has no direction; dividing by its length would give NaN, so it gets
    // an upward normal.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    const Vec3 an = glm::abs(n);
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const Vec3* p : {&a, &b, &c}) {
      // Drops the axis the normal leans to most, with ties going to y, then x: a floor uses x and
      // z, and a normal of (0.6, 0, 0.8) uses x and y.
      const Vec2 uv = an.y >= an.x && an.y >= an.z ? Vec2(p->x, p->z) : an.x >= an.z ? Vec2(p->z, p->y) : Vec2(p->x, p->y);
      m.vertices.push_back({*p, n, uv});
    }
    m.submeshes[0].insert(m.submeshes[0].end(), {base, base + 1, base + 2});
  }
  m.changed();
  return m;
}

}  // namespace eng
