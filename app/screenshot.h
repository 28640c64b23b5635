#pragma once
#include <string>

struct ScreenshotOptions {
  std::string file;
  int width = 1280;
  int height = 720;
};

// Draws one frame with no display (SDL's offscreen driver) and writes it as a PNG. Until the
// game's scenes are drawn, the frame is the renderer's preview corridor. Returns the process
// exit code: 0 written, 1 no GL context or the file could not be written.
int screenshotCommand(const ScreenshotOptions& options);
