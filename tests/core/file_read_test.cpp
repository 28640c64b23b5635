#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/clip_file.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/level/level_map.h"
#include "engine/render/assets/material_file.h"
#include "engine/render/assets/mesh_file.h"
#include "engine/scene/scene_loader.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// What a damaged install puts where a file should be.
enum class Odd { Folder, Fifo, Device, DanglingLink };

void makeOdd(const fs::path& at, Odd odd) {
  fs::create_directories(at.parent_path());
  switch (odd) {
    case Odd::Folder: fs::create_directories(at / "inside"); break;
    case Odd::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
    case Odd::Device: fs::create_symlink("/dev/zero", at); break;
    case Odd::DanglingLink: fs::create_symlink(at.parent_path() / "nothing here", at); break;
  }
}

class FileRead : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("asylum_file_read_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(FileRead, RefusesWhatIsNoPlainFileAtOnceAndNamesIt) {
  struct Case {
    Odd odd;
    const char* why;
  } cases[] = {{Odd::Folder, "is a folder"},
               {Odd::Fifo, "is not a regular file"},
               {Odd::Device, "is not a regular file"},
               {Odd::DanglingLink, "cannot be opened"}};
  for (const Case& c : cases) {
    const fs::path at = root / ("odd" + std::to_string(static_cast<int>(c.odd)));
    makeOdd(at, c.odd);
    std::string error;
    EXPECT_FALSE(readWholeFile(at.string(), error));
    EXPECT_EQ(error.rfind(at.string() + ": " + c.why, 0), 0u) << error;
    EXPECT_FALSE(isMissingFileError(at.string())) << "a damaged file is not a missing one: " << at;
  }
}

TEST_F(FileRead, ReadsAPlainFileWholeAndTellsAMissingOneApart) {
  const fs::path file = root / "plain.txt";
  std::ofstream(file, std::ios::binary) << std::string("a\0b", 3);
  std::string error;
  EXPECT_EQ(readWholeFile(file.string(), error), std::string("a\0b", 3));
  EXPECT_FALSE(readWholeFile(file.string(), error, 2)) << "past the limit it is not read";
  EXPECT_NE(error.find("larger than"), std::string::npos);
  EXPECT_FALSE(readWholeFile((root / "none").string(), error));
  EXPECT_TRUE(isMissingFileError((root / "none").string()));
}

// Every loader of content goes through the one reader: a pipe in place of a file would block the
// game for ever, a device would be read until memory ran out. Each gives up at once, naming it.
TEST_F(FileRead, EveryContentLoaderRefusesAPipeOrADeviceNamingTheFile) {
  // Each takes a name of its own per case, as loaders keep what they read (a failure too).
  struct Loader {
    std::string (*file)(const std::string& name);  // under the content folder
    void (*load)(const std::string& name);         // asks for it the way the game does
  } loaders[] = {
      {[](const std::string& n) { return "maps/" + n + ".map"; },
       [](const std::string& n) {
         const LevelMapResult r = loadLevelMap(n);
         EXPECT_FALSE(r.ok());
         log::error(r.error.text());
       }},
      {[](const std::string& n) { return "anims/" + n + ".json"; },
       [](const std::string& n) { EXPECT_EQ(clips::find(n), nullptr); }},
      {[](const std::string& n) { return "anims/" + n + ".animator.json"; },
       [](const std::string& n) { EXPECT_EQ(AnimatorController::load(n), nullptr); }},
      {[](const std::string& n) { return "meshes/" + n + ".mesh"; },
       [](const std::string& n) { EXPECT_EQ(loadMeshFile(contentPath("meshes/" + n + ".mesh")), nullptr); }},
      {[](const std::string& n) { return "materials/" + n + ".json"; },
       [](const std::string& n) {
         EXPECT_EQ(loadMaterialFile(contentPath("materials/" + n + ".json"), [](std::string_view) { return nullptr; }), nullptr);
       }},
      {[](const std::string& n) { return "sounds/" + n + ".json"; },
       [](const std::string&) {
         SoundBank bank;
         bank.loadDirectory(contentPath("sounds"));
         EXPECT_FALSE(bank.errors().empty());
       }},
      {[](const std::string& n) { return "scenes/" + n + ".json"; },
       [](const std::string& n) {
         std::string error;
         EXPECT_EQ(parseSceneFile(contentPath("scenes/" + n + ".json"), error), nullptr);
         log::error(error);
       }},
  };
  const char* was = std::getenv("ASYLUM_CONTENT");
  const std::string previous = was ? was : "";
  setenv("ASYLUM_CONTENT", root.c_str(), 1);
  int n = 0;
  for (Odd odd : {Odd::Fifo, Odd::Device}) {
    for (const Loader& l : loaders) {
      const std::string name = "odd_" + std::to_string(++n), file = l.file(name);
      fs::remove_all(root);
      fs::create_directories(root / "scenes");
      makeOdd(root / file, odd);
      LogCapture log;
      l.load(name);
      EXPECT_TRUE(log.contains(": is not a regular file")) << file;
      EXPECT_TRUE(log.contains(name)) << file << ": the file is named";
    }
  }
  was ? setenv("ASYLUM_CONTENT", previous.c_str(), 1) : unsetenv("ASYLUM_CONTENT");
}

}  // namespace
