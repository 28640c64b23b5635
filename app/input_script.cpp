/*
 * Parses timed steps line by line and queues each on the ScriptedInput as soon as it is read;
 * nothing is played here. Reading stops at the first bad line, and the steps before it stay
 * queued, so an error can come with a partly filled script. A file that cannot be read queues
 * nothing.
 */
#include "app/input_script.h"

#include <sstream>

#include "engine/core/file_read.h"
#include "engine/input/key_bindings.h"
#include "engine/input/scripted_input.h"

using namespace eng;

namespace {
// The game's own key names in any case ("escape", "Escape", "E"), and xdotool's names for the
// keys whose names differ (window-play's steps say "Return" and "BackSpace"), so that one file
// of steps serves both.
bool keyNamed(const std::string& n, Key& out) {
  if (n == "Return" || n == "KP_Enter") out = Key::Enter;
  else out = eng::keyNamed(n);
  return out != Key::Unknown;
}
// Unlike key names, these match in lower case only. On false, out is left as it was.
bool padButtonNamed(const std::string& n, PadButton& out) {
  static const std::pair<const char*, PadButton> kNames[] = {
      {"a", PadButton::A},          {"b", PadButton::B},          {"x", PadButton::X},
      {"y", PadButton::Y},          {"start", PadButton::Start},  {"up", PadButton::DPadUp},
      {"down", PadButton::DPadDown}, {"left", PadButton::DPadLeft}, {"right", PadButton::DPadRight}};
  for (const auto& [name, button] : kNames)
    if (n == name) {
      out = button;
      return true;
    }
  return false;
}
}  // namespace

std::string loadInputScript(const std::string& file, ScriptedInput& script, float screenHeight) {
  std::string error;
  const auto text = readWholeFile(file, error);
  if (!text) return error;
  std::istringstream in(*text);
  std::string line;
  int number = 0;
  // The script speaks window pixels; the scripted input, screen points with y up.
  auto point = [&](float x, float y) { return Vec2(x, screenHeight - y); };
  while (std::getline(in, line)) {
    ++number;
    // The line is counted before its comment is cut, so the numbers in errors match the file.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    double at = 0;
    std::string what;
    if (!(words >> at)) {
      // A line left blank by the cut, or holding just a carriage return, is skipped; other text
      // without a leading number is an error.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      return file + ":" + std::to_string(number) + ": expected the seconds first";
    }
    words >> what;
    const auto when = ScriptedInput::When::seconds(at);
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    std::string name;
    Key key = Key::Unknown;
    PadButton button = PadButton::A;
    bool ok = false;
    // Each branch needs its verb and all its values. A missing value or unknown name falls through
    // with ok still false, and nothing is queued for that line.
    if (what == "tap" && (words >> a >> b)) {
      script.tap(when, point(a, b));
      ok = true;
    } else if (what == "drag" && (words >> a >> b >> c >> d >> e)) {
      script.drag(when, point(a, b), point(c, d), e);
      ok = true;
    } else if (what == "key" && (words >> name) && keyNamed(name, key)) {
      script.pressKey(when, key);
      ok = true;
    } else if (what == "hold" && (words >> name >> a) && keyNamed(name, key)) {
      script.holdKey(when, key, a);
      ok = true;
    } else if (what == "pad" && (words >> name) && padButtonNamed(name, button)) {
      script.pressPad(when, button);
      ok = true;
    } else if (what == "wheel" && (words >> a)) {
      script.wheel(when, {0, a});
      ok = true;
    }
    if (!ok) return file + ":" + std::to_string(number) + ": cannot read \"" + line + "\"";
  }
  return {};
}
