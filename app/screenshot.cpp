#include "app/screenshot.h"

#include <fmt/format.h>

#include "engine/platform/window.h"
#include "engine/render/png_file.h"
#include "engine/render/preview_corridor.h"
#include "engine/render/renderer.h"

int screenshotCommand(const ScreenshotOptions& options) {
  eng::WindowOptions w;
  w.width = options.width;
  w.height = options.height;
  w.headless = true;
  w.vSyncCount = 0;
  auto window = eng::Window::open(w);
  if (!window) {
    fmt::print(stderr, "asylum: no GL context for a screenshot\n");
    return 1;
  }
  auto renderer = eng::makeGlRenderer();
  if (!renderer) {
    fmt::print(stderr, "asylum: the renderer cannot start on this GL context\n");
    return 1;
  }
  eng::PreviewCorridor corridor(eng::RenderAssets::global());
  eng::RenderFrame frame;
  corridor.fill(frame, window->width(), window->height(), 1.f);
  const eng::FrameStats& stats = renderer->renderFrame(frame);
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  if (!renderer->readScreen(pixels, width, height) || !eng::writePng(options.file, width, height, pixels)) return 1;
  fmt::print("{}: {}x{}, {} draw calls\n", options.file, width, height, stats.drawCalls);
  return 0;
}
