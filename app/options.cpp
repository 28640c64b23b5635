#include "app/options.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

namespace {
// An hour of play: far past any moment worth a picture.
constexpr double kMaxAt = 3600;
}  // namespace

std::string usage() {
  return "usage: asylum [--headless [--fps N]] [--autoplay | --autoplay-escape normal|nightmare] [--fullscreen] [--gles] [--size WxH] [--dpi N] [--scene NAME] [--frame-log FILE] [--seed N]\n"
         "       asylum --check-scene FILE\n"
         "       asylum --screenshot FILE [--scene NAME] [--at SECONDS] [--fps N] [--size WxH] [--dpi N] [--gles] [--input STEPS] [--seed N]\n"
         "       asylum --export-sounds DIR\n";
}

Options parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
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
    } else if (a == "--autoplay-escape") {
      o.autoplay = true;
      o.autoplayEscape = value("normal or nightmare");
      if (o.autoplayEscape != "normal" && o.autoplayEscape != "nightmare")
        error = "--autoplay-escape is normal or nightmare, not \"" + o.autoplayEscape + "\"";
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--scene") {
      o.scene = value("a scene name");
    } else if (a == "--check-scene") {
      o.checkScene = value("a file");
    } else if (a == "--screenshot") {
      o.screenshot = value("a file");
    } else if (a == "--input") {
      o.inputScript = value("a file");
    } else if (a == "--frame-log") {
      o.frameLog = value("a file");
    } else if (a == "--export-sounds") {
      o.exportSounds = value("a directory");
    } else if (a == "--at") {
      // Plain decimal seconds of a game's length: no hex, no trailing letters, nothing endless.
      const std::string v = value("seconds");
      double at = -1;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), at, std::chars_format::general);
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size() || !(at >= 0 && at <= kMaxAt)))
        error = fmt::format("--at needs seconds from 0 to {}, not \"{}\"", kMaxAt, v);
      else
        o.screenshotAt = at;
    } else if (a == "--dpi") {
      const std::string v = value("pixels per inch");
      float dpi = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi, std::chars_format::general);
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size() || !(dpi >= 50 && dpi <= 2000)))
        error = fmt::format("--dpi needs pixels per inch from 50 to 2000, not \"{}\"", v);
      else
        o.dpi = dpi;
    } else if (a == "--fps") {
      const std::string v = value("frames a second");
      int fps = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size() || fps < 1 || fps > 1000))
        error = fmt::format("--fps needs whole frames a second from 1 to 1000, not \"{}\"", v);
      else
        o.fps = fps;
    } else if (a == "--seed") {
      const std::string v = value("a whole number");
      uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size()))
        error = fmt::format("--seed needs a whole number from 0 to {}, not \"{}\"", UINT64_MAX, v);
      else
        o.seed = seed;
    } else if (a == "--size") {
      const std::string v = value("WxH");
      int w = 0, h = 0, used = 0;
      if (std::sscanf(v.c_str(), "%dx%d%n", &w, &h, &used) == 2 && used == static_cast<int>(v.size()) && w > 0 && h > 0 &&
          w <= 8192 && h <= 8192) {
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
