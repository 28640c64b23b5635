#include "engine/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The one slot shared by global() and openGlobal(). It starts null, which is how global() knows
// that it still has to open the default file.
std::unique_ptr<Settings>& globalStore() {
  static std::unique_ptr<Settings> store;
  return store;
}

std::string lastError() { return std::strerror(errno); }

// Settings are a few hundred bytes; a file far larger is not the game's.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// Writes all of `text` to a new file of its own and makes sure it reached the disk before
// returning.
bool writeDurably(const fs::path& path, const std::string& text, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = lastError();
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = lastError();
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = lastError();
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = lastError();
    return false;
  }
  return true;
}

// The rename itself only survives a power cut once the directory entry is on disk too.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the rename has already happened by now, so a failure here doesn't make save()
  // fail.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file a chain of links ends at (the path itself when it is no link). A chain that loops or
// runs too long is left as it is: writing then fails with a message, and nothing is replaced.
fs::path followLinks(fs::path path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

}  // namespace

Settings::Settings(fs::path file) : file_(std::move(file)), target_(followLinks(file_)) {
  if (file_.empty()) {
    usable_ = false;
    unusable_ = "there is no folder to keep them in (HOME and XDG_CONFIG_HOME are unset and the working folder is gone)";
    log::warning("Settings: " + unusable_ + "; they last for this run only");
    return;
  }
  load();
}

fs::path Settings::defaultPath() {
  if (const char* file = std::getenv("ASYLUM_SETTINGS"); file && *file) return file;
  // Tests never touch the player's real settings, and leave no folder of theirs behind.
  if (std::getenv("ASYLUM_TEST")) {
    static const fs::path folder = fs::temp_directory_path() / ("asylum-test-" + std::to_string(getpid()));
    // A folder by that name was left by an earlier process of the same number (one that was
    // killed, or a game that keeps its settings): its settings would change this run's.
    [[maybe_unused]] static const bool fresh = [] {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
      return true;
    }();
    [[maybe_unused]] static const bool cleared = std::atexit([] {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }) == 0;
    return folder / "settings.json";
  }
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".config";
  else {
    std::error_code ec;
    base = fs::current_path(ec);  // gone when the folder the game was started in was deleted
    if (ec || base.empty()) return {};
  }
  return base / "asylum" / "settings.json";
}

Settings& Settings::global() {
  auto& store = globalStore();
  if (!store) store = std::make_unique<Settings>(defaultPath());
  return *store;
}

// Replacing the store destroys the old one, so references obtained from global() earlier must not
// be used afterwards, and its unsaved changes are dropped.
void Settings::openGlobal(fs::path file) { globalStore() = std::make_unique<Settings>(std::move(file)); }

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  // get_if yields null when the key holds another kind. Nothing is converted: after setInt("x",
  // 3), getFloat("x") gives the fallback.
  const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void Settings::setInt(const std::string& key, int value) {
  values_[key] = value;
  unsaved_ = true;
}
void Settings::setFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    log::warning(fmt::format("Settings: \"{}\" cannot hold {}; it keeps its value", key, value));
    return;
  }
  values_[key] = value;
  unsaved_ = true;
}
void Settings::setString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  unsaved_ = true;
}

bool Settings::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void Settings::deleteKey(const std::string& key) {
  unsaved_ |= values_.erase(key) != 0;
}
void Settings::deleteAll() {
  unsaved_ |= !values_.empty();
  values_.clear();
}

bool Settings::save() {
  if (!usable_) {
    log::error("Settings: not saved, because " + unusable_);
    return false;
  }
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) ints[key] = *i;
    else if (auto* f = std::get_if<float>(&value)) floats[key] = static_cast<double>(*f);
    else strings[key] = std::get<std::string>(value);
  }
  json doc{{"ints", ints}, {"floats", floats}, {"strings", strings}};

  std::error_code ec;
  fs::path dir = target_.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  if (ec) {
    log::error(fmt::format("Settings: cannot create {}: {}", dir.string(), ec.message()));
    return false;
  }
  // The temporary sits next to the file so that the rename never crosses file systems.
  // Two games saving at once each write a temporary of their own.
  fs::path temporary = target_;
  temporary += fmt::format(".tmp.{}", getpid());
  std::string error;
  if (!writeDurably(temporary, doc.dump(2) + "\n", error)) {
    log::error(fmt::format("Settings: cannot write {}: {}", temporary.string(), error));
    fs::remove(temporary, ec);
    return false;
  }
  if (::rename(temporary.c_str(), target_.c_str()) != 0) {
    log::error(fmt::format("Settings: cannot replace {}: {}", target_.string(), lastError()));
    fs::remove(temporary, ec);
    return false;
  }
  syncDirectory(dir);
  unsaved_ = false;
  return true;
}

void Settings::load() {
  values_.clear();
  std::error_code ec;
  if (!fs::exists(target_, ec)) return;  // first run

  if (!fs::is_regular_file(target_, ec)) {
    // A device or a folder is never moved nor written over: the game runs with empty settings.
    usable_ = false;
    unusable_ = file_.string() + " is not a regular file";
    log::warning(fmt::format("Settings: {} is not a regular file; starting with empty settings, which are not saved",
                             file_.string()));
    return;
  }
  if (fs::file_size(target_, ec) > kMaxFileBytes) return setAside("it is larger than a settings file can be");
  std::string error;
  const auto text = readWholeFile(target_.string(), error, kMaxFileBytes);
  if (!text) return setAside("it cannot be read (" + error + ")");

  json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return setAside("it is not valid JSON");
  if (nestedDeeperThan(doc)) return setAside(fmt::format("it is nested more than {} deep", kMaxJsonDepth));
  if (!doc.is_object()) return setAside("it is not a JSON object");

  auto section = [&](const char* name) -> const json* {
    auto it = doc.find(name);
    if (it == doc.end()) return nullptr;
    if (!it->is_object()) {
      log::warning(fmt::format("Settings: \"{}\" in {} is not an object; ignored", name, file_.string()));
      return nullptr;
    }
    return &*it;
  };
  auto skip = [&](const std::string& key, const char* kind) {
    log::warning(fmt::format("Settings: \"{}\" in {} is not {}; ignored", key, file_.string(), kind));
  };

  if (const json* ints = section("ints")) {
    for (const auto& [key, v] : ints->items()) {
      if (v.is_number_integer() && !v.is_number_unsigned() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
          v.get<int64_t>() <= std::numeric_limits<int>::max())
        values_[key] = static_cast<int>(v.get<int64_t>());
      else if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
        values_[key] = static_cast<int>(v.get<uint64_t>());
      else
        skip(key, "an int");
    }
  }
  if (const json* floats = section("floats")) {
    for (const auto& [key, v] : floats->items()) {
      if (v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max()) values_[key] = v.get<float>();
      else skip(key, "a float");
    }
  }
  if (const json* strings = section("strings")) {
    for (const auto& [key, v] : strings->items()) {
      if (v.is_string()) values_[key] = v.get<std::string>();
      else skip(key, "a string");
    }
  }
}

// An earlier copy set aside, or anything else by that name, is never overwritten: the next free
// name is taken.
void Settings::setAside(const std::string& reason) {
  values_.clear();
  std::error_code ec;
  fs::path aside;
  for (int n = 0; n < 100; ++n) {
    aside = target_;
    aside += n == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", n);
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(aside, missing))) break;
    aside.clear();
  }
  if (aside.empty()) ec = std::make_error_code(std::errc::file_exists);
  else if (::link(target_.c_str(), aside.c_str()) == 0) ::unlink(target_.c_str());  // link refuses to replace
  else if (errno == EPERM || errno == EOPNOTSUPP) fs::rename(target_, aside, ec);  // no hard links here
  else ec = std::error_code(errno, std::generic_category());
  if (ec)
    log::warning(fmt::format("Settings: {} is unusable because {}, and it could not be moved aside ({}); "
                             "starting with empty settings",
                             file_.string(), reason, ec.message()));
  else
    log::warning(fmt::format("Settings: {} is unusable because {}; moved to {} and starting with "
                             "empty settings",
                             file_.string(), reason, aside.string()));
}

}  // namespace eng
