#include "engine/core/content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fake installation: where the executable sits and which folders hold scenes/ decide what is
// found, as they do for a packaged or moved game.
class ContentBeside : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("asylum_content_" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }
  fs::path withScenes(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    return dir;
  }
  std::string find(const fs::path& exe) { return findContentBeside(exe.string()); }
};

TEST_F(ContentBeside, FindsTheFirstFolderThatHoldsScenes) {
  struct Case {
    const char* what;
    fs::path exe;
    fs::path expected;
  };
  const fs::path installed = withScenes(root / "usr" / "share" / "games" / "asylum");
  const fs::path portable = withScenes(root / "portable" / "content");
  const Case cases[] = {
      {"an installed game", root / "usr" / "games" / "asylum", installed},
      {"a game with its content beside it", root / "portable" / "asylum", portable},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.exe), c.expected.string()) << c.what;
}

TEST_F(ContentBeside, AFolderWithoutScenesDoesNotCount) {
  fs::create_directories(root / "usr" / "share" / "games" / "asylum");  // installed but empty
  EXPECT_EQ(find(root / "usr" / "games" / "asylum"), "");
  EXPECT_EQ(find(""), "");
  // A moved game never falls back on the tree it was built from.
  withScenes(root / "src" / "content");
  EXPECT_EQ(find(root / "moved" / "asylum"), "");
}

TEST(ContentDir, TheEnvironmentVariableWins) {
  ::setenv("ASYLUM_CONTENT", "/somewhere/else", 1);
  EXPECT_EQ(contentPath("scenes/Intro.json"), "/somewhere/else/scenes/Intro.json");
  ::unsetenv("ASYLUM_CONTENT");
  EXPECT_NE(contentDir(), "/somewhere/else");
}

TEST(ContentName, NamesStayInsideTheirFolder) {
  for (const char* good : {"figure_idle", "doors/open", "Level 1", "a-b/c_d/e"}) EXPECT_TRUE(isContentName(good)) << good;
  for (const char* bad : {"", "../x", "a/../../x", "/etc/passwd", "a//b", "a/", ".hidden", "a\\b", "a\x1b[31m", "a\nb"})
    EXPECT_FALSE(isContentName(bad)) << bad;
  EXPECT_FALSE(isContentName(std::string(201, 'a')));
}

}  // namespace
