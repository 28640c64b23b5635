/*
 * Turns the command line into an Options value and holds the texts that describe it. parseOptions
 * walks the words once from left to right and stops at the first fault. A non-empty error is the
 * one sign of failure, since the Options returned then still holds what was read before it. The
 * options are spelled out separately in the parser, in usage and in helpText, so a new one has to
 * be added to each.
 */
#include "app/options.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>

namespace {
// An hour of play: far past any moment worth a picture.
constexpr double kMaxAt = 3600;
}  // namespace

// Ends with a line break, because main prints it after an error and adds none.
std::string usage() {
  return "usage: asylum [--headless [--fps N]] [--autoplay | --autoplay-escape normal|nightmare] [--fullscreen] [--gles] [--size WxH] [--dpi N] [--scene NAME] [--frame-log FILE] [--seed N]\n"
         "       asylum --check-scene FILE\n"
         "       asylum --screenshot FILE [--scene NAME] [--at SECONDS] [--fps N] [--size WxH] [--dpi N] [--gles] [--input STEPS] [--seed N]\n"
         "       asylum --export-sounds DIR\n"
         "environment: ASYLUM_SETTINGS=FILE keeps the settings in FILE; ASYLUM_CONTENT=DIR reads the game's data from DIR;\n"
         "             ASYLUM_GLES=1 draws on OpenGL ES 3.0, as --gles does\n";
}

std::string helpText() {
  // Also the manual page's text: the build turns this into asylum.6, so the two never differ.
  return usage() +
         "\n"
         "Options:\n"
         "  --headless                  run without a window (the clock simulated, as fast as the machine goes)\n"
         "  --fps N                     frames a second of the simulated clock, without a window (60)\n"
         "  --autoplay                  the game plays itself from the title menu into the level\n"
         "  --autoplay-escape NIGHT     the game plays a whole escape, normal or nightmare\n"
         "  --fullscreen                fill the screen\n"
         "  --gles                      draw on OpenGL ES 3.0 (the window falls back to it by itself otherwise)\n"
         "  --size WxH                  the window's or the picture's size in pixels\n"
         "  --dpi N                     lay the interface out for a screen of N dots per inch\n"
         "  --scene NAME                start in that scene instead of the title menu\n"
         "  --seed N                    the dice start from N, so a night can be played again exactly\n"
         "  --frame-log FILE            write a line for every frame shown: its time, work and draw calls\n"
         "  --check-scene FILE          check a scene file and name every fault in it\n"
         "  --screenshot FILE           play headless and write a frame as a PNG\n"
         "  --at SECONDS                the moment of the screenshot, in seconds of play (an hour at most)\n"
         "  --input STEPS               play a file of timed taps, drags and keys into the screenshot run\n"
         "  --export-sounds DIR         write every sound the game makes as a WAV file\n"
         "  --help                      this text\n"
         "\n"
         "Environment:\n"
         "  ASYLUM_CONTENT=DIR          read the game's data from DIR\n"
         "  ASYLUM_GLES=1               as --gles\n"
         "  ASYLUM_SETTINGS=FILE        keep the settings in FILE\n"
         "\n"
         "Files:\n"
         "  $XDG_CONFIG_HOME/asylum/settings.json (or ~/.config/asylum/) holds the settings, and\n"
         "  the game's data is read from share/games/asylum beside the executable's folder, or from\n"
         "  a content folder beside the executable.\n";
}

// The error must be empty on entry, or the loop ends after the first word. An option given twice
// keeps its later value.
Options parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following word and moves i past it, so that the loop does not read it as an
    // option. A word that begins with dashes is taken too: "--scene --gles" asks for a scene named
    // "--gles". An empty word counts as missing, because main reads an empty checkScene,
    // exportSounds or screenshot as not asked for.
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
      // Implies --autoplay, so the bot is created without the other option being given.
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
      // The end must be the end of the word: "0x10" parses as 0 and stops at the x, so it is
      // refused. The range is written as a negated "inside" test because from_chars accepts "nan",
      // which fails both comparisons and is thus refused as well. Testing error first keeps the
      // message from value when the word is missing; what the else branch then stores is of no
      // use, as the loop ends below.
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size() || !(at >= 0 && at <= kMaxAt)))
        error = fmt::format("--at needs seconds from 0 to {}, not \"{}\"", kMaxAt, v);
      else
        o.screenshotAt = at;
    } else if (a == "--dpi") {
      const std::string v = value("pixels per inch");
      float dpi = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi, std::chars_format::general);
      // Checked in the same way as --at. A 0 is refused, so "as the display reports" is had only
      // by leaving the option out.
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size() || !(dpi >= 50 && dpi <= 2000)))
        error = fmt::format("--dpi needs pixels per inch from 50 to 2000, not \"{}\"", v);
      else
        o.dpi = dpi;
    } else if (a == "--fps") {
      const std::string v = value("frames a second");
      int fps = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), fps);
      // The whole-number form stops at a point, so "30.5" leaves ".5" over and is refused. A
      // number too large for an int comes back as an error in ec, not as a wrapped value.
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size() || fps < 1 || fps > 1000))
        error = fmt::format("--fps needs whole frames a second from 1 to 1000, not \"{}\"", v);
      else
        o.fps = fps;
    } else if (a == "--seed") {
      const std::string v = value("a whole number");
      uint64_t seed = 0;
      // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
      // becoming a huge seed. 0 is a seed like others: the optional tells it from no seed given,
      // for which main takes one from the clock.
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (error.empty() && (ec != std::errc() || end != v.data() + v.size()))
        error = fmt::format("--seed needs a whole number from 0 to {}, not \"{}\"", UINT64_MAX, v);
      else
        o.seed = seed;
    } else if (a == "--size") {
      const std::string v = value("WxH");
      int w = 0, h = 0, used = 0;
      // The %n stores how many characters were read and is not counted in the result, hence the 2.
      // "1280x720" gives 8 used of 8 and passes; "1280x720p" gives 8 of 9 and is refused. Without
      // a second number, used stays 0 and the result falls short of 2.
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
    // Stopping here keeps a later word from replacing the message of the first fault.
    if (!error.empty()) break;
  }
  return o;
}
