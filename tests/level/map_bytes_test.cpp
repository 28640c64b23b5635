// Bytes past ASCII in a map, from a stray Latin-1 or UTF-8 character: where char is unsigned (arm64)
// they once indexed past the marker table. CMake builds these tests a second time with
// -funsigned-char, so an amd64 machine catches what a phone would.
#include "engine/level/level_map.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace eng;

namespace {

TEST(LevelMapBytes, EveryByteOutsideAsciiIsAnUnknownCellNamedByItsValue) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    // A declared marker and doorway beside it, so a table read out of range would have neighbours to find.
    const std::string text = fmt::format("marker b bed\ndoorway e exit\nmap\n#####\n#b{}.#\n##e##\n", char(byte));
    const LevelMapResult r = parseLevelMap(text, "maps/bytes.map");
    ASSERT_FALSE(r.ok()) << byte;
    EXPECT_EQ(r.error.text(), fmt::format("maps/bytes.map:5:3: unknown cell, byte 0x{:02X}", byte));
  }
}

TEST(LevelMapBytes, ControlBytesAndCharactersPastAsciiAreRefusedWhereverTheyStand) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"map\n#\x01.#\n", "maps/bytes.map:2:2: unknown cell, byte 0x01"},
      {"map\n#.\xc3\xa9#\n", "maps/bytes.map:2:3: unknown cell, byte 0xC3"},  // "é" in UTF-8
      {"marker \xe9 bed\nmap\n#.#\n", "maps/bytes.map:1:8: a marker is one letter"},
      {"doorway \xc3\xa9 exit\nmap\n#.#\n", "maps/bytes.map:1:9: a marker is one letter"},
      {"region \xb9 1\nmap\n#.#\n", "maps/bytes.map:1:8: a region is one digit, 1 to 9"},
      {"map\n#.#\nstorey\n#\xff#\n", "maps/bytes.map:4:2: unknown cell, byte 0xFF"},
  };
  for (const Case& c : cases) {
    const LevelMapResult r = parseLevelMap(c.text, "maps/bytes.map");
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error.text(), c.error);
  }
}

}  // namespace
