#include <gtest/gtest.h>

#include <regex>

#include "app/options.h"

namespace {

// The help (and the manual page made from it) explains every option the usage shows, and every
// option it explains is one the game takes.
TEST(Help, ExplainsEveryOptionTheUsageShowsAndNoOther) {
  const std::string usage = ::usage(), help = helpText();
  const std::regex option("--[a-z-]+");
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
    EXPECT_NE(help.find("\n  " + it->str() + " "), std::string::npos) << it->str() << " has no line in the help";
  const std::regex entry("\n  (--[a-z-]+) ");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), entry); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1].str();
    std::string error;
    parseOptions({name}, error);
    EXPECT_EQ(error.find("unknown"), std::string::npos) << name << ": " << error;
  }
}

}  // namespace
