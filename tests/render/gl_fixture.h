#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/frame/renderer.h"

// One hidden window and GL renderer shared by a suite; every test skips when this machine
// cannot make a GL context.
class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { openWindow(320, 180); }
  static void openWindow(int width, int height) {
    eng::WindowOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.vSyncCount = 0;
    window_ = eng::Window::open(o);
    if (window_) renderer_ = eng::makeGlRenderer();
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 context here (SDL offscreen driver and Mesa needed)";
  }

  struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Mean of the three channels at a pixel, 0..255; y from the top.
    float brightness(int x, int y) const {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      return (p[0] + p[1] + p[2]) / 3.f;
    }
    float meanBrightness(int x0, int y0, int x1, int y1) const {
      double sum = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += brightness(x, y);
      return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
    }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  };

  Picture draw(const eng::RenderFrame& frame) {
    renderer_->renderFrame(frame);
    Picture p;
    EXPECT_TRUE(renderer_->readScreen(p.rgba, p.width, p.height));
    return p;
  }

  static inline std::unique_ptr<eng::Window> window_;
  static inline std::unique_ptr<eng::Renderer> renderer_;
};
