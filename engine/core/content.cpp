/*
 * Decides which folder the game's data is read from and which names may become file names there.
 * The environment variable is looked at on each call to contentDir; the search beside the
 * executable runs once and its answer is kept.
 */
#include "engine/core/content.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// With an error code passed in, a missing or unreadable folder gives false instead of an
// exception.
bool holdsScenes(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "scenes", ec);
}

std::string executablePath() {
  std::error_code ec;
  // Linux's link to the running program. If it cannot be read, the empty result makes
  // findContentBeside find nothing.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

// Looked up once: the executable does not move while it runs.
const std::string& besideThisExecutable() {
  static const std::string dir = [] {
    std::string found = findContentBeside(executablePath());
    if (found.empty()) {
      // What is then read from the working folder's "content" fails file by file, each named.
      log::error("No content folder found beside the game (" + executablePath() +
                 "); set ASYLUM_CONTENT to the folder that holds scenes/");
      return std::string("content");
    }
    return found;
  }();
  return dir;
}

}  // namespace

std::string findContentBeside(const std::string& executable) {
  if (executable.empty()) return {};
  const fs::path bin = fs::path(executable).parent_path();
  // The first match wins. For /opt/games/play the order is /opt/share/games/asylum,
  // /opt/share/asylum, /opt/games/content.
  for (const fs::path& candidate : {bin.parent_path() / "share" / "games" / "asylum",
                                    bin.parent_path() / "share" / "asylum", bin / "content"})
    if (holdsScenes(candidate)) return candidate.lexically_normal().string();
  return {};
}

std::string contentDir() {
  // A variable set to an empty string counts as not set.
  if (const char* dir = std::getenv("ASYLUM_CONTENT"); dir && *dir) return dir;
  return besideThisExecutable();
}

std::string contentPath(std::string_view relative) { return contentDir() + "/" + std::string(relative); }

bool isContentName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t word = 0;  // characters of the word being read
  for (char c : name) {
    if (c == '/') {
      if (word == 0) return false;  // a leading '/' or "//"
      word = 0;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ') {
      ++word;
    } else {
      return false;
    }
  }
  // Catches a trailing '/': in "a/" the count went back to 0 at the slash.
  return word > 0;
}

}  // namespace eng
