#include "engine/core/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "engine/core/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("asylum_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    file = dir / "asylum" / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir, file;
};

}  // namespace

TEST_F(SettingsTest, RoundTripsEveryKind) {
  {
    Settings s(file);
    EXPECT_FALSE(s.hasKey("MouseSensitivity"));
    s.setFloat("MouseSensitivity", 37.25f);
    s.setFloat("ScaledSensitivity", 0.1f);
    s.setInt("GraphicsQualityLevel", 2);
    s.setInt("FPSLimit", -30);
    s.setString("Name", "Ünïcode \"quoted\"");
    ASSERT_TRUE(s.save());
  }
  Settings s(file);
  EXPECT_EQ(s.getFloat("MouseSensitivity"), 37.25f);
  EXPECT_EQ(s.getFloat("ScaledSensitivity"), 0.1f);
  EXPECT_EQ(s.getInt("GraphicsQualityLevel"), 2);
  EXPECT_EQ(s.getInt("FPSLimit"), -30);
  EXPECT_EQ(s.getString("Name"), "Ünïcode \"quoted\"");
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(SettingsTest, DefaultsForMissingOrOtherKind) {
  Settings s(file);
  s.setInt("GraphicsQualityLevel", 7);
  s.setFloat("MouseSensitivity", 5.f);
  EXPECT_EQ(s.getInt("Missing", 60), 60);
  EXPECT_EQ(s.getFloat("GraphicsQualityLevel", 1.5f), 1.5f);
  EXPECT_EQ(s.getInt("MouseSensitivity", 50), 50);
  EXPECT_EQ(s.getString("MouseSensitivity", "none"), "none");
  s.setString("MouseSensitivity", "x");  // a new kind replaces the old value
  EXPECT_EQ(s.getFloat("MouseSensitivity", -1.f), -1.f);
}

TEST_F(SettingsTest, ChangesReachTheFileOnlyOnSave) {
  Settings s(file);
  s.setInt("FPSLimit", 30);
  ASSERT_TRUE(s.save());
  s.setInt("FPSLimit", 60);
  s.deleteKey("Other");
  EXPECT_EQ(Settings(file).getInt("FPSLimit"), 30);
  s.deleteAll();
  EXPECT_FALSE(s.hasKey("FPSLimit"));
  EXPECT_EQ(Settings(file).getInt("FPSLimit"), 30);
  ASSERT_TRUE(s.save());
  EXPECT_FALSE(Settings(file).hasKey("FPSLimit"));
}

TEST_F(SettingsTest, FailedSaveKeepsThePreviousFile) {
  Settings s(file);
  s.setInt("FPSLimit", 30);
  ASSERT_TRUE(s.save());
  std::string before = read(file);

  // A directory where the temporary must go makes the write fail before anything is replaced.
  fs::create_directories(fs::path(file) += ".tmp");
  s.setInt("FPSLimit", 60);
  LogCapture log;
  EXPECT_FALSE(s.save());
  EXPECT_TRUE(log.contains(LogLevel::Error, "settings.json.tmp"));
  EXPECT_EQ(read(file), before);
  EXPECT_EQ(Settings(file).getInt("FPSLimit"), 30);
}

TEST_F(SettingsTest, UnusableFileIsMovedAsideWithAWarning) {
  for (std::string text : {"{\"ints\": {\"FPSLimit\": 3", "", "[1, 2]"}) {
    write(text);
    LogCapture log;
    Settings s(file);
    EXPECT_FALSE(s.hasKey("FPSLimit"));
    ASSERT_EQ(log.lines().size(), 1u) << text;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("settings.json.corrupt"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(read(fs::path(file) += ".corrupt"), text);
    s.setInt("FPSLimit", 60);
    EXPECT_TRUE(s.save());
  }
  fs::remove(file);
  fs::create_directories(file / "inner");  // not a file at all
  LogCapture log;
  Settings s(file);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "settings.json.corrupt"));
  EXPECT_TRUE(fs::is_directory(fs::path(file) += ".corrupt"));
  EXPECT_TRUE(s.save());
}

TEST_F(SettingsTest, BadEntriesAreSkippedAndTheRestKept) {
  write(R"({"ints": {"FPSLimit": 30, "Bad": "x", "Huge": 99999999999},
            "floats": {"MouseSensitivity": 50, "Off": true}, "strings": {"Name": 3}})");
  LogCapture log;
  Settings s(file);
  EXPECT_EQ(s.getInt("FPSLimit"), 30);
  EXPECT_EQ(s.getFloat("MouseSensitivity"), 50.f);
  EXPECT_FALSE(s.hasKey("Bad"));
  EXPECT_FALSE(s.hasKey("Huge"));
  EXPECT_FALSE(s.hasKey("Off"));
  EXPECT_FALSE(s.hasKey("Name"));
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_TRUE(fs::exists(file));
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The test run is given its environment by tests/CMakeLists.txt; without it the tests would open the
// real sound device and read (and might move aside) the player's own settings.
TEST(SettingsPath, TestsRunWithTheirOwnEnvironmentAndNeverThePlayersFiles) {
  ASSERT_NE(std::getenv("ASYLUM_TEST"), nullptr);
  EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
  EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  EXPECT_STREQ(std::getenv("ALSOFT_DRIVERS"), "null");
  ScopedEnv noOverride("ASYLUM_SETTINGS", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
  const fs::path path = Settings::defaultPath();
  EXPECT_EQ(path.parent_path().parent_path(), fs::temp_directory_path());
  EXPECT_NE(path.parent_path().filename().string().find(std::to_string(getpid())), std::string::npos) << path;
}

TEST(SettingsPath, FollowsTheConfigurationDirectory) {
  ScopedEnv player("ASYLUM_TEST", nullptr);
  ScopedEnv noOverride("ASYLUM_SETTINGS", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", "/tmp/cfg");
  EXPECT_EQ(Settings::defaultPath(), fs::path("/tmp/cfg/asylum/settings.json"));
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(Settings::defaultPath().filename(), "settings.json");
  EXPECT_NE(Settings::defaultPath().string().rfind("relative", 0), 0u);
}

TEST_F(SettingsTest, KnowsWhetherAChangeIsStillToBeWritten) {
  write(R"({"ints":{"FPSLimit":30},"floats":{},"strings":{}})");
  Settings s(file);
  EXPECT_FALSE(s.unsaved()) << "what was read is already on disk";
  s.deleteKey("NoSuchKey");
  EXPECT_FALSE(s.unsaved());
  s.setInt("FPSLimit", 60);
  EXPECT_TRUE(s.unsaved());
  ASSERT_TRUE(s.save());
  EXPECT_FALSE(s.unsaved());
  s.deleteAll();
  EXPECT_TRUE(s.unsaved());
}
