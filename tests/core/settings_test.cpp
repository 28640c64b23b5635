/*
 * Checks how Settings reads, changes and writes its JSON file, and where that file lies by
 * default. Constructing a Settings loads the file, setters and deletes touch memory only, and
 * save() writes through a temporary, so tests open a second Settings on the same path to see what
 * the disk holds. The fixture gives each test a folder of its own, while the path tests swap
 * environment variables, which belong to the whole process and must be put back. LogCapture
 * collects the messages a load or save gives, and has to exist before that call.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <vector>
#include <optional>

#include <unistd.h>

#include "engine/core/log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests of this fixture running side by side do
    // not share files. The removal below clears what an interrupted run left behind.
    dir = fs::temp_directory_path() /
          ("asylum_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // Only the path is set; neither file nor folder exists yet. A test that saves without calling
    // write() first also relies on save() making the folders.
    file = dir / "asylum" / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir); }

  void write(const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a Settings reads the file.
    std::ofstream(file) << text;
  }
  // A file that cannot be opened gives an empty string, the same as an empty file.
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
    // Unlike 37.25, 0.1 has no exact binary form, so the exact comparison after loading shows that
    // the text in the file keeps enough digits.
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
  // += changes the path it is called on, hence the copy, and appends text without a separator:
  // settings.json becomes settings.json.tmp.
  EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(SettingsTest, DefaultsForMissingOrOtherKind) {
  Settings s(file);
  s.setInt("GraphicsQualityLevel", 7);
  s.setFloat("MouseSensitivity", 5.f);
  EXPECT_EQ(s.getInt("Missing", 60), 60);
  // A key holds one kind at a time and is not converted: asked for as a float, the int 7 gives the
  // caller's default.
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
  // deleteAll() emptied memory only, so a fresh load still finds the 30 of the last save.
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
  fs::create_directories(fs::path(file) += ".tmp." + std::to_string(getpid()));
  s.setInt("FPSLimit", 60);
  LogCapture log;
  EXPECT_FALSE(s.save());
  // The name in the message is matched up to .tmp only, as the process id follows it.
  EXPECT_TRUE(log.contains(LogLevel::Error, "settings.json.tmp"));
  EXPECT_EQ(read(file), before);
  EXPECT_EQ(Settings(file).getInt("FPSLimit"), 30);
}

// Each unusable file is kept under a name of its own: a second corruption never overwrites the
// first copy, nor anything else that already has that name.
TEST_F(SettingsTest, UnusableFileIsMovedAsideWithAWarning) {
  // The first text breaks off inside an object; the last is valid JSON, but its root is an array
  // where an object is needed.
  const std::vector<std::string> texts = {"{\"ints\": {\"FPSLimit\": 3", "", "[1, 2]"};
  const std::vector<std::string> asides = {".corrupt", ".corrupt.1", ".corrupt.2"};
  for (size_t i = 0; i < texts.size(); ++i) {
    write(texts[i]);
    LogCapture log;
    Settings s(file);
    EXPECT_FALSE(s.hasKey("FPSLimit"));
    ASSERT_EQ(log.lines().size(), 1u) << texts[i];
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.contains("settings.json" + asides[i]));
    EXPECT_FALSE(fs::exists(file));
    // Looks at the earlier copies again too: in the third round all three must still hold their
    // own text.
    for (size_t k = 0; k <= i; ++k) EXPECT_EQ(read(fs::path(file) += asides[k]), texts[k]);
    s.setInt("FPSLimit", 60);
    // With the bad file moved away its path is free again, so saving works; the next round's
    // write() replaces the result.
    EXPECT_TRUE(s.save());
  }
}

TEST_F(SettingsTest, WhatIsInTheWayIsNeverDeletedMovedOrWrittenOver) {
  // A folder by the aside name, with the player's things in it.
  write("{broken");
  fs::create_directories(fs::path(file) += ".corrupt");
  std::ofstream(fs::path(file) += ".corrupt/keep.txt") << "mine";
  {
    LogCapture log;
    Settings s(file);
  }
  EXPECT_EQ(read(fs::path(file) += ".corrupt/keep.txt"), "mine");
  EXPECT_EQ(read(fs::path(file) += ".corrupt.1"), "{broken");

  // A settings path that is no regular file stays where it is and is never saved over.
  fs::remove_all(file.parent_path());
  // Creating inner makes settings.json itself a folder with something in it.
  fs::create_directories(file / "inner");
  LogCapture log;
  Settings s(file);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "is not a regular file"));
  EXPECT_TRUE(fs::is_directory(file / "inner"));
  EXPECT_FALSE(fs::exists(fs::path(file) += ".corrupt"));
  s.setInt("FPSLimit", 60);
  EXPECT_FALSE(s.save());
  EXPECT_TRUE(fs::is_directory(file / "inner"));
}

TEST_F(SettingsTest, ValuesTheGameCannotHoldAreSkippedNotBent) {
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 if cut down to an int; 1e39 is
  // above the largest float, about 3.4e38, and would turn into infinity. Their neighbours must
  // still load.
  write(R"({"ints": {"FPSLimit": 18446744073709551615, "Quality": 2}, "floats": {"MouseSensitivity": 1e39, "Scaled": 0.5}})");
  LogCapture log;
  Settings s(file);
  EXPECT_FALSE(s.hasKey("FPSLimit")) << "not -1";
  EXPECT_FALSE(s.hasKey("MouseSensitivity")) << "not infinity";
  EXPECT_EQ(s.getInt("Quality"), 2);
  EXPECT_EQ(s.getFloat("Scaled"), 0.5f);
  // JSON has no way to write infinity, so the setter ignores it and the earlier 0.5 stays.
  s.setFloat("Scaled", std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.getFloat("Scaled"), 0.5f) << "never saved as null";
}

TEST_F(SettingsTest, AHugeFileIsSetAsideUnread) {
  // 2 << 20 is 2,097,152 characters of padding. The JSON is well formed and its FPSLimit would
  // load, so size alone is what rules the file out.
  write(R"({"ints": {"FPSLimit": 30}, "strings": {"Pad": ")" + std::string(2 << 20, 'x') + "\"}}");
  LogCapture log;
  Settings s(file);
  EXPECT_FALSE(s.hasKey("FPSLimit"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "larger than a settings file can be"));
  EXPECT_TRUE(fs::exists(fs::path(file) += ".corrupt"));
}

TEST_F(SettingsTest, TwoWritersNeverShareATemporary) {
  write(R"({"ints": {"FPSLimit": 30}})");
  std::ofstream(fs::path(file) += ".tmp") << "another writer's half-written file";
  // Both load before either saves. They write the same key, so the later save, b's 90, is the one
  // that stands.
  Settings a(file), b(file);
  a.setInt("FPSLimit", 60);
  b.setInt("FPSLimit", 90);
  EXPECT_TRUE(a.save());
  EXPECT_TRUE(b.save());
  EXPECT_EQ(Settings(file).getInt("FPSLimit"), 90);
  EXPECT_EQ(read(fs::path(file) += ".tmp"), "another writer's half-written file");
}

TEST_F(SettingsTest, BadEntriesAreSkippedAndTheRestKept) {
  // Four entries do not fit: a string and an oversized number among the ints, a bool among the
  // floats, a number among the strings. Each costs one log line. The whole number 50 is accepted
  // as a float.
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
  // Only the pointer to the name is kept, so it must outlive this object, as a string literal
  // does. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, because the setenv or unsetenv below may invalidate the text getenv points
    // to.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty old_ means the variable was not set before, which differs from being set to nothing,
  // so it is removed again.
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
  // A valid configuration folder is offered on purpose: the path must still land in the temporary
  // folder, since ASYLUM_TEST takes precedence.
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
  // Set directly, without a second ScopedEnv; config still restores the value from before the
  // test.
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(Settings::defaultPath().filename(), "settings.json");
  // Searching backwards from position 0 can match only at the very start, so this says the path
  // does not begin with "relative".
  EXPECT_NE(Settings::defaultPath().string().rfind("relative", 0), 0u);
}

TEST_F(SettingsTest, KnowsWhetherAChangeIsStillToBeWritten) {
  write(R"({"ints":{"FPSLimit":30},"floats":{},"strings":{}})");
  Settings s(file);
  EXPECT_FALSE(s.unsaved()) << "what was read is already on disk";
  // Deleting a key that is not there changes nothing, so there is nothing to write.
  s.deleteKey("NoSuchKey");
  EXPECT_FALSE(s.unsaved());
  s.setInt("FPSLimit", 60);
  EXPECT_TRUE(s.unsaved());
  ASSERT_TRUE(s.save());
  EXPECT_FALSE(s.unsaved());
  s.deleteAll();
  EXPECT_TRUE(s.unsaved());
}

TEST_F(SettingsTest, ALinkedSettingsFileIsSavedThroughAndStaysALink) {
  // A player keeps the settings elsewhere and links them in: saving must reach the real file.
  const fs::path real = dir / "elsewhere" / "mine.json";
  fs::create_directories(real.parent_path());
  std::ofstream(real) << R"({"ints":{"FPSLimit":30},"floats":{},"strings":{}})";
  fs::create_directories(file.parent_path());
  // A relative link is resolved from the folder that holds it, so the target is worked out from
  // there: ../elsewhere/mine.json.
  fs::create_symlink(fs::relative(real, file.parent_path()), file);
  {
    Settings s(file);
    EXPECT_EQ(s.getInt("FPSLimit"), 30);
    s.setInt("FPSLimit", 60);
    ASSERT_TRUE(s.save());
  }
  // Renaming a temporary onto the link's own path would have put a regular file in its place.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Settings(real).getInt("FPSLimit"), 60);

  // A broken file behind the link is set aside beside the real file, and the link survives.
  std::ofstream(real) << "{broken";
  {
    LogCapture log;
    Settings s(file);
    s.setInt("FPSLimit", 30);
    ASSERT_TRUE(s.save());
  }
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(read(fs::path(real) += ".corrupt"), "{broken");
  EXPECT_EQ(Settings(real).getInt("FPSLimit"), 30);
}

TEST(SettingsPath, WithNoHomeAndNoWorkingFolderTheSettingsLastForTheRun) {
  ScopedEnv player("ASYLUM_TEST", nullptr);
  ScopedEnv noOverride("ASYLUM_SETTINGS", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  const fs::path was = fs::current_path();
  const fs::path gone = fs::temp_directory_path() / ("asylum_gone_" + std::to_string(getpid()));
  fs::create_directories(gone);
  // Entering the folder and then removing it leaves the process without a valid working folder, so
  // defaultPath() has nothing to fall back on.
  fs::current_path(gone);
  fs::remove(gone);
  const fs::path path = Settings::defaultPath();
  // Go back before anything else runs, since the working folder is shared by the whole process.
  fs::current_path(was);
  EXPECT_TRUE(path.empty()) << path;

  LogCapture log;
  Settings s(path);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "last for this run only"));
  s.setInt("FPSLimit", 30);
  EXPECT_EQ(s.getInt("FPSLimit"), 30);
  // Values can be set and read in memory, but with an empty path there is nowhere to save them.
  EXPECT_FALSE(s.save());
}
