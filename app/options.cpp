#include "app/options.h"

#include <cstdio>

std::string usage() {
  return "usage: asylum [--headless] [--autoplay] [--fullscreen] [--size WxH] [--scene NAME]\n"
         "       asylum --check-scene FILE\n"
         "       asylum --screenshot FILE [--scene NAME] [--at SECONDS] [--size WxH] [--input STEPS]\n"
         "       asylum --export-sounds DIR\n";
}

Options parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return {};
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--scene") {
      o.scene = value("a scene name");
    } else if (a == "--check-scene") {
      o.checkScene = value("a file");
    } else if (a == "--screenshot") {
      o.screenshot = value("a file");
    } else if (a == "--input") {
      o.inputScript = value("a file");
    } else if (a == "--export-sounds") {
      o.exportSounds = value("a directory");
    } else if (a == "--at") {
      const std::string v = value("seconds");
      try {
        o.screenshotAt = std::stod(v);
      } catch (...) {
        error = "--at needs a number of seconds, not \"" + v + "\"";
      }
    } else if (a == "--size") {
      const std::string v = value("WxH");
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
        o.width = w;
        o.height = h;
      } else {
        error = "--size needs WIDTHxHEIGHT, not \"" + v + "\"";
      }
    } else {
      error = "unknown option \"" + a + "\"";
    }
    if (!error.empty()) break;
  }
  return o;
}
