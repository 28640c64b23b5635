#include "engine/core/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::unique_ptr<Settings>& globalStore() {
  static std::unique_ptr<Settings> store;
  return store;
}

std::string lastError() { return std::strerror(errno); }

// Writes all of `text` to a new file and makes sure it reached the disk before returning.
bool writeDurably(const fs::path& path, const std::string& text, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Settings::Settings(fs::path file) : file_(std::move(file)) { load(); }

fs::path Settings::defaultPath() {
  if (const char* file = std::getenv("ASYLUM_SETTINGS"); file && *file) return file;
  // Tests never touch the player's real settings.
  if (std::getenv("ASYLUM_TEST"))
    return fs::temp_directory_path() / ("asylum-test-" + std::to_string(getpid())) / "settings.json";
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".config";
  else
    base = fs::current_path();
  return base / "asylum" / "settings.json";
}

Settings& Settings::global() {
  auto& store = globalStore();
  if (!store) store = std::make_unique<Settings>(defaultPath());
  return *store;
}

void Settings::openGlobal(fs::path file) { globalStore() = std::make_unique<Settings>(std::move(file)); }

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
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
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) ints[key] = *i;
    else if (auto* f = std::get_if<float>(&value)) floats[key] = static_cast<double>(*f);
    else strings[key] = std::get<std::string>(value);
  }
  json doc{{"ints", ints}, {"floats", floats}, {"strings", strings}};

  std::error_code ec;
  fs::path dir = file_.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  if (ec) {
    log::error(fmt::format("Settings: cannot create {}: {}", dir.string(), ec.message()));
    return false;
  }
  // The temporary sits next to the file so that the rename never crosses file systems.
  fs::path temporary = file_;
  temporary += ".tmp";
  std::string error;
  if (!writeDurably(temporary, doc.dump(2) + "\n", error)) {
    log::error(fmt::format("Settings: cannot write {}: {}", temporary.string(), error));
    fs::remove(temporary, ec);
    return false;
  }
  if (::rename(temporary.c_str(), file_.c_str()) != 0) {
    log::error(fmt::format("Settings: cannot replace {}: {}", file_.string(), lastError()));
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
  if (!fs::exists(file_, ec)) return;  // first run

  if (!fs::is_regular_file(file_, ec)) return setAside("it is not a regular file");
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in || in.bad()) return setAside("it cannot be read");

  json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return setAside("it is not valid JSON");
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
      if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
          v.get<int64_t>() <= std::numeric_limits<int>::max())
        values_[key] = static_cast<int>(v.get<int64_t>());
      else
        skip(key, "an int");
    }
  }
  if (const json* floats = section("floats")) {
    for (const auto& [key, v] : floats->items()) {
      if (v.is_number()) values_[key] = v.get<float>();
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

void Settings::setAside(const std::string& reason) {
  values_.clear();
  fs::path aside = file_;
  aside += ".corrupt";
  std::error_code ec;
  fs::remove_all(aside, ec);
  fs::rename(file_, aside, ec);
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
