/*
 * Checks scenes that are written as differences from a base scene. The fixture writes small JSON
 * files into one temporary folder, parseSceneFile merges a file with the base it names there, and
 * the tests look up objects in the merged JSON or search the error text. Two tests then hand the
 * merged document to buildScene, since a merge can look right as JSON and still fail to build. The
 * last test leaves the fixture aside and compares two level files from the content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/core/content.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

using namespace eng;
using nlohmann::json;

namespace {
// Scene files in a folder of their own.
struct Variants : ::testing::Test {
  // The process id keeps test processes that run side by side out of each other's files. Within
  // one process the path is the same for each test, so nothing may be left behind by the one
  // before.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("asylum_variants_" + std::to_string(getpid()));
  Variants() {
    std::filesystem::create_directories(dir);
    // Each piece serves one kind of difference: Exit and the nested Bed get removed, Lamp's color
    // and Fog's response are neighbours of changed fields and must survive, and Spark is a
    // template with a child to reach by path.
    write("Ward", R"({"objects": [
        {"name": "Hall", "position": [0, 0, 0], "children": [
          {"name": "Lamp", "components": [{"type": "Light", "intensity": 1, "color": [1, 1, 1]}]},
          {"name": "Bed"}]},
        {"name": "Exit"},
        {"name": "Fog", "components": [{"type": "PostProcessVolume", "profile": {"filmGrain": {"intensity": 0.3, "response": 0.7}}}]}],
      "templates": {"Spark": {"name": "Spark", "children": [{"name": "Glow", "components": [{"type": "Light", "intensity": 2}]}]}}})");
  }
  ~Variants() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so it is closed and flushed at the end of the statement and a parse
  // right after it reads the whole text. An existing file of that name is overwritten.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
  std::shared_ptr<SceneDocument> parse(const std::string& name, std::string& error) {
    return parseSceneFile((dir / (name + ".json")).string(), error);
  }
  // Looks through the direct entries only, not their children, and gives the first match or null.
  // The pointer leads into the list that was passed, so the document must stay alive while it is
  // used.
  static const json* object(const json& list, const std::string& name) {
    for (const json& o : list)
      if (o.value("name", "") == name) return &o;
    return nullptr;
  }
};
}  // namespace

TEST_F(Variants, AVariantAddsRemovesAndChangesWhatItNames) {
  // A slash in a name walks down the children: "Hall/Lamp" is the Lamp under Hall. Components are
  // picked by their type inside "change", while "addComponents" takes a list like the one in a
  // full object.
  write("Nightmare", R"({"base": "Ward",
      "objects": [{"name": "Specter"}],
      "remove": ["Exit", "Hall/Bed"],
      "change": {
        "Hall": {"position": [1, 2, 3], "children": [{"name": "Blood"}]},
        "Hall/Lamp": {"components": {"Light": {"intensity": 0.4}}, "addComponents": [{"type": "AudioSource"}]},
        "Fog": {"components": {"PostProcessVolume": {"profile": {"filmGrain": {"intensity": 0.45}}}}}},
      "changeTemplates": {"Spark/Glow": {"components": {"Light": {"intensity": 5}}}}})");
  // Its base is itself a variant, so Ward, Nightmare and this file are applied in that order. It
  // can remove Specter only because Nightmare has added it.
  write("DeeperNightmare", R"({"base": "Nightmare", "remove": ["Specter"], "change": {"Hall/Lamp": {"active": false}}})");

  std::string error;
  auto doc = parse("Nightmare", error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->name, "Nightmare");
  const json& objects = doc->root["objects"];
  EXPECT_FALSE(object(objects, "Exit"));
  ASSERT_TRUE(object(objects, "Specter"));
  const json& hall = *object(objects, "Hall");
  EXPECT_EQ(hall["position"], json::parse("[1, 2, 3]"));
  EXPECT_FALSE(object(hall["children"], "Bed"));
  ASSERT_TRUE(object(hall["children"], "Blood"));
  const json& lamp = *object(hall["children"], "Lamp");
  // Light keeps index 0 because an added component goes behind those of the base, which is why
  // AudioSource is looked for at index 1 below.
  EXPECT_EQ(lamp["components"][0]["intensity"], 0.4);
  EXPECT_EQ(lamp["components"][0]["color"], json::parse("[1, 1, 1]")) << "fields not named stay the base's";
  EXPECT_EQ(lamp["components"][1]["type"], "AudioSource");
  const json& grain = (*object(objects, "Fog"))["components"][0]["profile"]["filmGrain"];
  EXPECT_EQ(grain["intensity"], 0.45);
  EXPECT_EQ(grain["response"], 0.7) << "an object inside a field merges key by key";
  EXPECT_EQ(doc->templates.at("Spark")->at("children")[0]["components"][0]["intensity"], 5);

  World world;
  const auto report = buildScene(world, doc);
  EXPECT_TRUE(report.ok()) << report.errors.front();
  EXPECT_TRUE(world.find("Specter"));

  auto deeper = parse("DeeperNightmare", error);
  ASSERT_TRUE(deeper) << error;
  EXPECT_FALSE(object(deeper->root["objects"], "Specter"));
  EXPECT_FALSE(object(deeper->root["objects"], "Exit")) << "a variant of a variant keeps its base's differences";
  EXPECT_EQ((*object((*object(deeper->root["objects"], "Hall"))["children"], "Lamp"))["active"], false);
}

TEST_F(Variants, FaultsNameTheVariantAndWhatItCouldNotFind) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The text is written to Variant.json each time, so a base of "Variant" names the file itself
  // and the chain ends only at the depth limit. The last case has no base at all, which makes
  // "remove" an unknown key there.
  const Case cases[] = {
      {R"({"base": "Nowhere"})", "Variant.json: base scene: "},
      {R"({"base": "../Ward"})", R"("base" must be the name of another scene in the same folder)"},
      {R"({"base": "Variant"})", "more than 8 deep"},
      {R"({"base": "Ward", "remove": ["Hall/Sofa"]})", R"(remove "Hall/Sofa": there is no such object (in base scene "Ward"))"},
      {R"({"base": "Ward", "change": {"Hall/Lamp": {"components": {"Camera": {"fov": 1}}}}})",
       R"(change "Hall/Lamp": no component "Camera" on that object)"},
      {R"({"base": "Ward", "changeTemplates": {"Smoke": {}}})", R"(there is no template "Smoke")"},
      {R"({"remove": ["Exit"], "objects": []})", R"(unknown key "remove" at the top of the scene (only a scene with a "base" has it))"},
  };
  for (const Case& c : cases) {
    write("Variant", c.text);
    // A new string for each case, so that a message left from the case before cannot satisfy the
    // search.
    std::string error;
    EXPECT_FALSE(parse("Variant", error)) << c.text;
    // The message is searched for as a part of the error, which leaves room for a file name or
    // other detail around it.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

// The nightmare is the normal level with its own look and words, things lying elsewhere and
// fewer first-aid kits: whatever the level gains, the nightmare has too, every key, blocker and
// document included.
TEST(ShippedVariants, TheNightmareIsLevelOneWithItsOwnLookAndTexts) {
  std::string error;
  auto level = parseSceneFile(contentPath("scenes/Level_1.json"), error);
  ASSERT_TRUE(level) << error;
  auto nightmare = parseSceneFile(contentPath("scenes/Level_1_Pesadilla.json"), error);
  ASSERT_TRUE(nightmare) << error;
  EXPECT_EQ(nightmare->name, "Level_1_Pesadilla");
  json a = level->root["objects"], b = nightmare->root["objects"];
  // This has to stop the test when it fails, because the loop below uses one index for both lists.
  // The loop asks for the same names in the same order, at the top level only.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]["name"], b[i]["name"]);
  // Every object of a name, wherever it hangs in the building (the inventory's preview models
  // share some of the pick-ups' names).
  auto count = [](const json& objects, const std::string& name) {
    // A lambda cannot call itself by name, so it is held in a std::function that it captures by
    // reference. It adds up matches at every depth.
    std::function<int(const json&)> in = [&](const json& list) {
      int n = 0;
      for (const json& o : list) {
        // Skipping happens before the children are visited, so everything under PreviewStage is
        // left out as well.
        if (o.value("name", "") == "PreviewStage") continue;
        if (o.value("name", "") == name) ++n;
        if (o.contains("children")) n += in(o["children"]);
      }
      return n;
    };
    return in(objects);
  };
  EXPECT_EQ(count(b, "Documentos"), 4);
  EXPECT_LT(count(b, "Botiquin"), count(a, "Botiquin"));
  EXPECT_GT(count(b, "Botiquin"), 0);
  // Exactly one of each: 0 would mean the variant lost the object, 2 that it added a copy beside
  // the inherited one.
  for (const char* name : {"llave_320", "llave_325", "llave_Reja_1", "llave_Reja_2", "llave_unknow", "llave_Oficina",
                           "llave_Room_1", "llave_Room_2", "llave_Room_2_floor", "llave_Room_3", "llave_Room_4",
                           "llave_antigua", "Palanca", "BLQ_Oficina", "BLQEscaleras", "BLQ_bano", "Exit"})
    EXPECT_EQ(count(b, name), 1) << name;
  // One spider on the normal night, one in each cell in the nightmare.
  EXPECT_EQ(count(a, "AranaCelda320") + count(a, "AranaCelda325"), 1);
  EXPECT_EQ(count(b, "AranaCelda320") + count(b, "AranaCelda325"), 2);
  EXPECT_NE(a, b);
  World world;
  const auto report = buildScene(world, nightmare, false);
  EXPECT_TRUE(report.ok()) << report.errors.front();
}
