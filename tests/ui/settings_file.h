#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/settings.h"

namespace eng::test {

// The game's settings store on a file of the test's own, holding `ints`, `floats` and `strings`
// (JSON objects) when the test starts; what reached the disk is read back with `onDisk()`.
struct SettingsFile {
  std::filesystem::path dir, file;

  explicit SettingsFile(const std::string& ints = "{}", const std::string& floats = "{}",
                        const std::string& strings = "{}") {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("asylum_menus_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "settings.json";
    if (ints != "{}" || floats != "{}" || strings != "{}")
      std::ofstream(file) << R"({"ints": )" << ints << R"(, "floats": )" << floats << R"(, "strings": )" << strings << "}";
    Settings::openGlobal(file);
  }
  ~SettingsFile() {
    Settings::openGlobal(Settings::defaultPath());
    std::filesystem::remove_all(dir);
  }
  Settings onDisk() const { return Settings(file); }
};

}  // namespace eng::test
