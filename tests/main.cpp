// Every test program starts as the game does: with every component type registered.
#include <gtest/gtest.h>

#include "game/Registration.h"

int main(int argc, char** argv) {
  registerComponents();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
