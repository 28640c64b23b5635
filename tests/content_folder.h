#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A content folder of the test's own: ASYLUM_CONTENT points at it while it lives, and it goes,
// with everything in it, however the test ends.
struct ContentFolder {
  std::filesystem::path dir;
  explicit ContentFolder(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir / "scenes");
    setenv("ASYLUM_CONTENT", dir.c_str(), 1);
  }
  ~ContentFolder() {
    unsetenv("ASYLUM_CONTENT");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }
};
