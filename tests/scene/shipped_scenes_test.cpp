/*
 * Reads each JSON file directly in the content folder's scenes directory and searches its string
 * values, however deeply nested, for escapes that survived parsing as visible characters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"

using namespace eng;

// A text written with an escape too many in a scene file shows the player a literal "\n".
TEST(ShippedScenes, NoTextShowsAnEscapeLiterally) {
  namespace fs = std::filesystem;
  int scenes = 0;
  for (const auto& entry : fs::directory_iterator(contentPath("scenes"))) {
    if (entry.path().extension() != ".json") continue;
    ++scenes;
    std::ifstream in(entry.path());
    // With exceptions off, broken JSON gives a discarded value, which the next check reports with
    // the file's path.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded()) << entry.path();
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Each pattern is a backslash and one more character, so a real line break in a text
        // passes.
        for (const char* escape : {"\\n", "\\t", "\\\""}) EXPECT_EQ(s.find(escape), std::string::npos) << entry.path() << ": " << s;
      }
      // Iterating an object yields its values, so keys are not searched.
      if (j.is_structured())
        for (const auto& item : j) walk(item);
    };
    walk(scene);
  }
  // Without this, an empty folder would pass.
  EXPECT_GE(scenes, 4) << "the intro, both levels and the closing scene";
}
