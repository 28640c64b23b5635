#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine's log. Output goes to stderr unless a sink is installed; the global switch
// silences every message of the whole application, sink included.
namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// A line formatted into a buffer the log keeps, for lines written every step.
template <class... Args>
void format(LogLevel level, fmt::format_string<Args...> form, Args&&... args) {
  thread_local fmt::memory_buffer text;
  text.clear();
  fmt::format_to(std::back_inserter(text), form, std::forward<Args>(args)...);
  write(level, std::string_view(text.data(), text.size()));
}

void setEnabled(bool enabled);
bool enabled();

using Sink = std::function<void(const LogLine&)>;
// Replaces the output; an empty sink restores stderr.
void setSink(Sink sink);

// The text as a terminal shows it safely: control characters (a name read from a file may hold
// any) as \xNN, line breaks and tabs kept. Everything the log writes to stderr goes through it.
std::string printable(std::string_view text);

// Number forms used in messages: the shortest general form (10 -> "10", 2.5 -> "2.5") and
// fixed decimals.
std::string num(double v);
std::string fixed(double v, int decimals);

}  // namespace log

// Records every line while it lives; the previous sink and switch come back afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  bool contains(LogLevel level, std::string_view text) const;
  int count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  log::Sink previous_;
};

}  // namespace eng
