#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool help = false;
  bool headless = false;
  bool autoplay = false;
  std::string autoplayEscape;  // "normal" or "nightmare": the bot plays that level's escape
  bool fullscreen = false;
  bool gles = false;  // an OpenGL ES 3.0 context, as phones have
  int width = 1280;
  int height = 720;
  // The screen's pixels per inch, in place of what the display reports (0: as reported), so that
  // the interface can be seen as on a small dense phone.
  float dpi = 0;
  std::string scene = "Intro";
  std::string checkScene;
  std::string screenshot;
  double screenshotAt = 0;
  int fps = 60;  // frames a second of the simulated clock (headless play, screenshots)
  std::string inputScript;  // fingers and keys played into the screenshot's run
  std::string exportSounds;
  // Where the dice start: the same number gives the same night again.
  std::optional<uint64_t> seed;
  std::string frameLog;  // in a window, each frame's time and draw calls go to this file
};

Options parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// The usage, every option with what it does, the environment and the files: what --help prints.
std::string helpText();
