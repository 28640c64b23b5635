#include "engine/core/log.h"

#include <cmath>
#include <cstdio>

namespace eng::log {
namespace {
bool gEnabled = true;
Sink gSink;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void write(LogLevel level, std::string_view text) {
  if (!gEnabled) return;
  if (gSink) {
    // One line kept for the sinks: a steady game logs every step in places, and a line's text
    // then goes into storage that has held such lines before.
    thread_local LogLine line;
    line.level = level;
    line.text.assign(text);
    gSink(line);
    return;
  }
  fmt::print(stderr, "{}{}\n", prefix(level), printable(text));
}

std::string printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) shown += fmt::format("\\x{:02x}", u);
    else shown += c;
  }
  return shown;
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void setEnabled(bool enabled) { gEnabled = enabled; }
bool enabled() { return gEnabled; }
void setSink(Sink sink) { gSink = std::move(sink); }
Sink currentSink() { return gSink; }

std::string num(double v) {
  if (v == 0) return "0";  // also folds -0
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Shortest form that reads back as the same float, the way a player expects a value shown.
  return fmt::format("{}", static_cast<float>(v));
}

std::string fixed(double v, int decimals) { return fmt::format("{:.{}f}", v, decimals); }

}  // namespace eng::log

namespace eng {

namespace log {
Sink currentSink();
}

LogCapture::LogCapture() : previous_(log::currentSink()) {
  // The lambda holds this, so the object must stay at its address while installed. Lines are not
  // passed on to the previous sink.
  log::setSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

// Counts matching lines: a text found twice in one line adds 1.
int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
