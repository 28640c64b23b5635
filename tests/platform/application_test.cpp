/*
 * Tests the application layer's handling of addresses, local pages, frame settings and vibration.
 * An opener that records addresses stands in for the browser, so the tests can tell what would
 * have been opened without opening it. Settings and opener belong to no object and outlive a test,
 * so each test that changes them sets them again before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/application.h"

using namespace eng;

namespace {

class WebPages : public ::testing::Test {
 protected:
  std::vector<std::string> opened_;
  void SetUp() override {
    application::setUrlOpener([this](std::string_view url) {
      opened_.emplace_back(url);
      return true;
    });
  }
  // The opener captured this fixture, so it must be taken out before the fixture is destroyed.
  void TearDown() override { application::setUrlOpener({}); }
};

// An address needs http or https and something after the scheme, with no space or line break.
// Shell characters such as $( ) pass, because the address is handed over as a single argument,
// which the next test checks.
TEST_F(WebPages, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool safe;
  };
  for (const Case c : {Case{"https://example.com/privacy", true}, Case{"http://example.com/a?b=c&d=e", true},
                       Case{"https://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                       Case{"https://example.com/a b", false}, Case{"https://example.com/\n--x", false},
                       Case{"https://example.com/$(reboot)", true}, Case{"", false}})
    EXPECT_EQ(application::isSafeWebAddress(c.url), c.safe) << c.url;
}

TEST_F(WebPages, TheAddressGoesToTheBrowserAsOneArgument) {
  const auto cmd = application::browserCommand("https://example.com/$(reboot);rm -rf");
  ASSERT_EQ(cmd.size(), 2u);
  EXPECT_EQ(cmd[0], "xdg-open");
  EXPECT_EQ(cmd[1], "https://example.com/$(reboot);rm -rf");
}

TEST_F(WebPages, ARefusedAddressNeverReachesTheOpener) {
  LogCapture log;
  EXPECT_TRUE(application::openUrl("https://example.com/terms"));
  EXPECT_FALSE(application::openUrl("file:///home"));
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/terms"});
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Not a web address that can be opened"));
}

TEST_F(WebPages, TheGamesOwnPagesOpenOnlyFromTheContentFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("asylum_pages_" + std::to_string(getpid()));
  fs::create_directories(root / "content" / "pages");
  for (const char* f : {"content/pages/privacy.html", "content/pages/notes.txt", "outside.html"})
    std::ofstream(root / f) << "<p>page</p>";
  // Has an accepted name inside the pages folder but leads outside it, so a check of the text
  // alone would let it through.
  fs::create_symlink(root / "outside.html", root / "content" / "pages" / "linked.html");
  setenv("ASYLUM_CONTENT", (root / "content").c_str(), 1);
  LogCapture log;
  EXPECT_TRUE(application::openUrl("pages/privacy.html"));
  // EXPECT is used instead of ASSERT, so a failure here still reaches the cleanup below.
  for (const char* refused : {"pages/notes.txt", "pages/missing.html", "../outside.html", "pages/../../outside.html",
                              "pages/linked.html", "/pages/privacy.html", "pages/privacy.html --new-window",
                              "file://pages/privacy.html"})
    EXPECT_FALSE(application::openUrl(refused)) << refused;
  // Compared in resolved form, since the temporary folder may itself be reached through a link.
  const std::string expected = "file://" + fs::weakly_canonical(root / "content" / "pages" / "privacy.html").string();
  EXPECT_EQ(opened_, std::vector<std::string>{expected});
  unsetenv("ASYLUM_CONTENT");
  fs::remove_all(root);
}

TEST(Application, FrameSettingsKeepTheirRanges) {
  application::setTargetFrameRate(30);
  EXPECT_EQ(application::targetFrameRate(), 30);
  application::setTargetFrameRate(0);
  // Zero is stored as -1.
  EXPECT_EQ(application::targetFrameRate(), -1);
  application::setVSyncCount(9);
  // Values above 4 are cut down to 4.
  EXPECT_EQ(application::vSyncCount(), 4);
  // Leaves 1 and -1 behind for the tests that run after this one.
  application::setVSyncCount(1);
  application::setTargetFrameRate(-1);
}

TEST(Application, VibrationOnADesktopOnlyLeavesALogLine) {
  LogCapture log;
  application::vibrate();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
}

}  // namespace
