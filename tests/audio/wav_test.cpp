#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/sound_bank.h"
#include "engine/audio/wav.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// Reads a little-endian value. The uint8_t casts stop bytes above 127 from sign-extending, and the
// top byte is widened first so its shift cannot reach an int's sign bit.
uint32_t u32(const std::string& s, size_t at) {
  return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("asylum_sounds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    bank.loadText(R"({"sfx/beep": {"length": 0.1, "layers": [{"wave": "sine", "freq": 440}]},
                      "ambience/hum": {"length": 0.5, "loop": true, "layers": [{"wave": "sine", "freq": 55}]}})",
                  "t.json");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  SoundBank bank;
};
}  // namespace

TEST_F(ExportTest, EveryClipBecomesAWavFileInItsSubfolder) {
  std::string error;
  ASSERT_EQ(exportBank(bank, (dir / "out").string(), error), 2) << error;
  const std::string wav = readAll(dir / "out" / "sfx" / "beep.wav");
  // 0.1 s at 44100 Hz is 4410 mono samples of 2 bytes, after a 44-byte header.
  ASSERT_EQ(wav.size(), 44u + 4410 * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(u32(wav, 24), 44100u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(u32(wav, 40), 4410u * 2);
  EXPECT_TRUE(fs::exists(dir / "out" / "ambience" / "hum.wav"));
}

TEST_F(ExportTest, AFileInTheWayIsReported) {
  // SetUp only removes the folder, and ofstream does not create missing parents.
  fs::create_directories(dir);
  std::ofstream(dir / "taken") << "x";
  std::string error;
  EXPECT_EQ(exportBank(bank, (dir / "taken").string(), error), -1);
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  // Nothing can be created below a regular file, which gives a different error from the file
  // itself being the target.
  EXPECT_EQ(exportBank(bank, (dir / "taken" / "below").string(), error), -1);
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
  EXPECT_EQ(exportBank(bank, "", error), -1);
}

TEST_F(ExportTest, AClipThatCannotBeWrittenIsReportedWithItsReasonAndTheOthersAreStillWritten) {
  fs::create_directories(dir / "out" / "sfx" / "beep.wav");  // a folder where the file should go
  std::string error;
  EXPECT_EQ(exportBank(bank, (dir / "out").string(), error), 1);
  EXPECT_NE(error.find("cannot write " + (dir / "out" / "sfx" / "beep.wav").string() + ": Is a directory"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(dir / "out" / "ambience" / "hum.wav"));
}
