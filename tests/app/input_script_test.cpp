// The files of timed steps that screenshots play, in the game's key names or xdotool's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/input_script.h"
#include "engine/input/scripted_input.h"

namespace {

// Returns the loader's error, which is empty when every line was read. The text goes through a
// file because loadInputScript takes a path.
std::string load(const std::string& text) {
  const auto file = std::filesystem::temp_directory_path() / ("asylum_steps_" + std::to_string(getpid()) + ".steps");
  // The unnamed stream closes at the end of this statement, so the text is written out before the
  // loader opens the file.
  std::ofstream(file) << text;
  eng::ScriptedInput script;
  std::string error = loadInputScript(file.string(), script, 720);
  std::filesystem::remove(file);
  return error;
}

}  // namespace

TEST(InputScript, KeysAreNamedInAnyCaseOrAsXdotoolNamesThem) {
  EXPECT_EQ(load("1 key escape\n1.2 key Escape\n1.4 key E\n1.6 key space\n1.8 key Return\n2 key BackSpace\n"
                 "2.2 hold w 0.5\n2.8 hold Up 0.5\n"),
            "");
  const std::string error = load("# a comment\n1 tap 10 10\n2 key Nope\n");
  EXPECT_NE(error.find(":3: cannot read \"2 key Nope\""), std::string::npos) << error;
}
