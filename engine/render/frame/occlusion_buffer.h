#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/assets/bounding_box.h"
#include "engine/render/assets/mesh.h"

namespace eng {

// What the nearest solid things hide from one perspective camera: a small picture of their
// distances, drawn on the CPU, against which whole draws are tested before they are sent. Down
// a corridor most of a level's cells lie behind its walls; software GL would set up and bin
// every one of their triangles only for the depth test to throw them away.
// A draw is hidden only when every texel round its outline holds something nearer than its
// nearest corner, and a texel counts only as far as the farthest of its neighbours, so the texels
// along an edge never hide what shows beside it. What shows only through a gap narrower than a
// texel (eight pixels of a 1280 x 720 screen) can be left out.
class OcclusionBuffer {
 public:
  static constexpr int kWidth = 160, kHeight = 90;

  // viewProj: the camera's; nearClip: its near plane, in front of which nothing is drawn.
  void begin(const Mat4& viewProj, float nearClip);
  // The front faces of a solid submesh, placed by `world`. Returns how many triangles it read,
  // back faces and all, for a caller keeping to a budget.
  int addOccluder(const Mesh& mesh, int submesh, const Mat4& world);
  // Call once after the occluders, before asking what is hidden.
  void finish();
  bool hidden(const BoundingBox& worldBounds) const;
  int occluderTriangles() const { return triangles_; }

 private:
  struct Corner {
    float x, y, w;  // clip space x and y, and w: the distance along the view
  };
  void drawTriangle(const Corner& a, const Corner& b, const Corner& c);
  void drawClipped(const Corner (&corners)[3]);

  Mat4 viewProj_{1};
  float near_ = 0.1f;
  std::vector<float> depth_, rows_, eroded_;  // 1/w: the nearest is the largest
  // The current occluder's corners in clip space, and which occluder each was moved for.
  std::vector<Corner> moved_;
  std::vector<uint32_t> movedIn_;
  uint32_t occluder_ = 0;
  int triangles_ = 0;
};

}  // namespace eng
