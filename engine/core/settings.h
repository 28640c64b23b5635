#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

// The player's persisted settings: ints, floats and strings by key. Changes stay in memory
// until save(), which replaces the file atomically so that a crash mid-save leaves the previous
// settings intact. A file that cannot be read is moved aside to "<name>.corrupt" (or the next
// free "<name>.corrupt.N") and the store starts empty; a path that is no regular file is left
// alone and never written.
class Settings {
 public:
  explicit Settings(std::filesystem::path file);

  // $XDG_CONFIG_HOME/asylum/settings.json, else ~/.config/asylum/settings.json, else the working
  // folder's; empty when there is none of those (then the settings last for this run only).
  static std::filesystem::path defaultPath();

  // The game's store, opened at defaultPath() on first use.
  static Settings& global();
  // Reopens the game's store at another file (tests, or a portable install).
  static void openGlobal(std::filesystem::path file);

  // A key missing or holding another kind of value gives the default.
  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.f) const;
  std::string getString(const std::string& key, const std::string& fallback = {}) const;

  // Setting a key replaces whatever kind of value it held.
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, std::string value);

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes every value; false (with an error logged) when the file could not be replaced, in
  // which case the previous file is left as it was.
  bool save();
  // Whether anything was set or deleted since the file was read or last saved.
  bool unsaved() const { return unsaved_; }

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;

  void load();
  void setAside(const std::string& reason);

  std::filesystem::path file_;
  // Where the settings really are: `file_` with its links followed, so that a link a player made
  // (to keep the settings on another disk, say) is saved through and never replaced by a file.
  std::filesystem::path target_;
  std::map<std::string, Value> values_;
  bool unsaved_ = false;
  bool usable_ = true;  // false when the path is a device or a folder, or there is none: never written
  std::string unusable_;  // why, for the message at each refused save
};

}  // namespace eng
