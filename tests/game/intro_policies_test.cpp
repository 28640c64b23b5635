/*
 * Taps policy links and checks which addresses reach the system's browser, using a replacement
 * opener that only records them.
 */
#include <gtest/gtest.h>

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
  // The opener is shared by the whole process and holds a pointer to this fixture, so it has to be
  // removed before the fixture goes away.
  ~Browser() override { application::setUrlOpener({}); }
};
}  // namespace

TEST_F(Browser, TappingThePolicyLinkOpensItsPageThenLogs) {
  Policies& link = world.createObject("Policy").addComponent<Policies>();
  link.url = "https://example.com/privacy";
  LogCapture log;
  world.findIncludingInactive("Policy")->sendTapped();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_TRUE(log.contains(LogLevel::Info, "pressed"));

  ManagerIntro& intro = world.createObject("Manager").addComponent<ManagerIntro>();
  intro.OpenPrivacyPolicy();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[1], opened[0]) << "the two links have pages of their own";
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
  // One line for each of the seven addresses: a refusal is reported every time and the opener is
  // not called.
  EXPECT_EQ(log.count("No se pudo abrir la página"), 7);
  // An ordinary address with a query still passes, so the empty list above comes from the checks
  // and not from an opener that is out of use.
  EXPECT_TRUE(application::openUrl("http://a.com/privacy?lang=es&x=1"));
}
