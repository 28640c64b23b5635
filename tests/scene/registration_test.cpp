#include <gtest/gtest.h>

#include "engine/scene/registry.h"

using namespace eng;

// The program has registered every type before the test began; one more of a taken name is the
// fault a forgotten rename or a copied component makes.
TEST(RegistrationDeathTest, ATypeNamedTwiceStopsTheProgramNamingIt) {
  ASSERT_NE(Registry::instance().find("DoorController"), nullptr) << "the game's lists were read at start";
  ComponentType copy;
  copy.name = "DoorController";
  EXPECT_EXIT(registerType(Registry::instance(), copy), testing::ExitedWithCode(1),
              "asylum: component type \"DoorController\" is registered twice");
}
