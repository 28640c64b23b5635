#pragma once
#include "engine/render/gl/gl_program.h"

// One full-screen pass of the plainest kind, the unit the benchmarks measure frames in: clear,
// one trilinear sRGB-textured triangle over the screen, finish. A frame in these passes compares
// across machines, and one drawn just before a frame sees the same load of a shared machine.
class ReferencePass {
 public:
  ReferencePass(int width, int height) : width_(width), height_(height) {}
  ~ReferencePass();
  bool build();
  void draw();

 private:
  int width_, height_;
  eng::GlProgram pass_;
  GLuint texture_ = 0, vao_ = 0;
};
