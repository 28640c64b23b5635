/*
 * Checks which addresses Policies and ManagerIntro hand to the browser. The Browser fixture
 * replaces the application's URL opener with one that only records, so nothing is really opened
 * and a test can read the addresses back in order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ManagerIntro.h"
#include "engine/platform/application.h"
#include "game/Policies.h"

using namespace eng;

namespace {
struct Browser : ::testing::Test {
  std::vector<std::string> opened;
  World world;
  Browser() {
    application::setUrlOpener([this](std::string_view url) {
      opened.emplace_back(url);
      return true;
    });
  }
  // The opener outlives the fixture and its lambda holds this, so it has to be taken out before
  // the list it writes to is destroyed.
  ~Browser() override { application::setUrlOpener({}); }
};
}  // namespace

TEST_F(Browser, TheTermsAndPrivacyLinksOpenTheGamesOwnPages) {
  world.createObject("Policy").addComponent<Policies>();
  LogCapture log;
  world.findIncludingInactive("Policy")->sendTapped();
  EXPECT_TRUE(log.contains(LogLevel::Info, "pressed"));
  ManagerIntro& intro = world.createObject("Manager").addComponent<ManagerIntro>();
  intro.OpenPrivacyPolicy();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].ends_with("/pages/terms.html")) << opened[0];
  EXPECT_TRUE(opened[1].ends_with("/pages/privacy.html")) << opened[1];
  for (const std::string& page : opened) {
    ASSERT_TRUE(page.starts_with("file://"));
    std::ifstream file(page.substr(7));
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("collect"), std::string::npos) << page << " says what the game collects";
  }

  Policies& web = world.createObject("Web").addComponent<Policies>();
  web.url = "https://example.com/privacy";
  web.object().sendTapped();
  EXPECT_EQ(opened.back(), "https://example.com/privacy");
}

TEST_F(Browser, OnlyPlainWebAddressesReachTheBrowser) {
  LogCapture log;
  for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a.com/ x",
                          "https://a.com/\n--help", "-https://a.com"})
  {
    Policies& link = world.createObject("Policy").addComponent<Policies>();
    link.url = bad;
    link.object().sendTapped();
  }
  EXPECT_TRUE(opened.empty());
  // One message for each of the seven addresses above; none may be refused in silence.
  EXPECT_EQ(log.count("No se pudo abrir la página"), 7);
  // The counterpart: an ordinary address with a query still gets through, so the test cannot pass
  // by everything being refused.
  EXPECT_TRUE(application::openUrl("http://a.com/privacy?lang=es&x=1"));
}
