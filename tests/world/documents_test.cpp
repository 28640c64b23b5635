/*
 * Follows a found document from its pick-up to the sheets that show it, and checks the page file
 * behind them. A picked-up item carries a page name, the inventory keeps the names in the order
 * found, and a sheet looks them up and writes the translated title and text into its labels when
 * it is activated. The parser is tested apart, on small texts with known faults. The last test
 * covers the key close-up, which borrows its look from the item just picked up.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/texts.h"
#include "engine/core/world.h"
#include "engine/render/components/mesh_renderer.h"
#include "engine/render/assets/render_assets.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"
#include "world/DocumentPages.h"
#include "world/Inventory.h"
#include "world/Item.h"
#include "world/Documento.h"

using namespace eng;

namespace {

// The inventory, the document close-up's sheet (the page just found) and the inventory's
// sheet (every page found), each hidden until shown, and the key close-up's model.
constexpr const char* kReading = R"({"objects": [
  {"name": "Inventory", "components": [{"type": "Inventory"}]},
  {"name": "CloseUp", "active": false, "components": [{"type": "Canvas"},
    {"type": "LectorDocumentos", "inventory": "Inventory", "titulo": "CloseUp/Title", "texto": "CloseUp/Body"}],
    "children": [{"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old"}]},
                 {"name": "Body", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Pages", "active": false, "components": [{"type": "Canvas"},
    {"type": "LectorDocumentos", "inventory": "Inventory", "texto": "Pages/Body", "todas": true}],
    "children": [{"name": "Body", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "KeyView", "active": false, "components": [{"type": "MeshRenderer", "mesh": "Cube", "materials": ["paper"]},
    {"type": "FoundItemLook", "inventory": "Inventory"}]}
]})";

struct Reading : ::testing::Test {
  World world;
  LogCapture log;
  Reading() {
    world.service<UiService>();
    std::string error;
    auto doc = parseSceneText(kReading, "reading.json", error);
    EXPECT_TRUE(doc) << error;
    buildScene(world, doc);
    world.step(1 / 60.0);
  }
  Inventory& inv() { return *world.find("Inventory")->getComponent<Inventory>(); }
  SceneObject& pickUp(const char* page) {
    SceneObject& o = world.createObject("Documentos");
    o.addComponent<Item>().ID = 2;
    o.addComponent<Documento>().pagina = page;
    // ItemAdd takes its item from this field, so it has to be set before the call.
    inv().itemPickedUp = &o;
    inv().ItemAdd();
    return o;
  }
  // No frame runs between showing the sheet and reading the label, so the sheet has to fill its
  // labels during setActive(true). Hiding it again makes the next call a new activation, which
  // reads the inventory afresh.
  std::string shown(const char* sheet, const char* label) {
    SceneObject& s = *world.findIncludingInactive(sheet);
    s.setActive(true);
    const std::string text = s.transform().find(label)->object().getComponent<Text>()->text;
    s.setActive(false);
    return text;
  }
};

}  // namespace

TEST(DocumentPagesFile, ReadsEveryGoodPageAndNamesTheFileAndPageOfEachFault) {
  struct Case {
    const char* text;
    size_t pages;
    const char* error;
  };
  // The second row has two bad pages and one good one, so a fault must not stop the reading of the
  // rest. Its error for "c" is checked separately below the loop, since a row holds one message.
  const Case cases[] = {
      {R"({"a": {"title": "T", "text": "one"}, "b": {"text": "two"}})", 2, ""},
      {R"({"a": {"title": "T"}, "b": {"text": "two"}, "c": 3})", 1, "pages.json: page \"a\" has no \"text\""},
      {R"([1, 2])", 0, "pages.json: expected an object"},
      {R"({"a": )", 0, "pages.json: expected an object"},
  };
  for (const Case& c : cases) {
    std::string errors;
    const DocumentPages pages = parseDocumentPages(c.text, "pages.json", errors);
    EXPECT_EQ(pages.size(), c.pages) << c.text;
    EXPECT_NE(errors.find(c.error), std::string::npos) << c.text << "\n" << errors;
    // Searching for an empty string succeeds in any text, so the row without faults needs this
    // check to prove that nothing was reported.
    if (!*c.error) {
      EXPECT_TRUE(errors.empty()) << errors;
    }
  }
  std::string errors;
  parseDocumentPages(R"({"c": 3})", "pages.json", errors);
  EXPECT_NE(errors.find("page \"c\""), std::string::npos) << "a page that is not an object is named too";
}

TEST(DocumentPagesFile, EveryPageTheLevelNamesIsInTheGamesFile) {
  for (const char* page : {"ingreso_320", "lamparas", "planta_alta", "ultimo_informe"}) {
    const DocumentPage* p = findDocumentPage(page);
    // The lookup gives null for an unknown name, so the test stops here before the title is read
    // through it.
    ASSERT_TRUE(p) << page;
    EXPECT_FALSE(p->title.empty()) << page;
  }
  EXPECT_FALSE(findDocumentPage("no_such_page"));
}

TEST_F(Reading, TheCloseUpReadsThePageJustFoundAndTheInventoryEveryPageInTheOrderFound) {
  EXPECT_EQ(shown("CloseUp", "Body"), "") << "nothing found, nothing to read";
  pickUp("lamparas");
  pickUp("ingreso_320");
  pickUp("lamparas");  // the same document again (a full grid left it lying): read once
  EXPECT_EQ(inv().documentosEncontrados, (std::vector<std::string>{"lamparas", "ingreso_320"}));

  // The last pick-up was lamparas, yet the close-up shows ingreso_320: a repeated page neither
  // adds an entry nor moves to the end of the list.
  EXPECT_EQ(shown("CloseUp", "Title"), tr(findDocumentPage("ingreso_320")->title));
  EXPECT_EQ(shown("CloseUp", "Body"), tr(findDocumentPage("ingreso_320")->text));
  const std::string all = shown("Pages", "Body");
  const size_t first = all.find(tr(findDocumentPage("lamparas")->text)), second = all.find(tr(findDocumentPage("ingreso_320")->text));
  ASSERT_NE(first, std::string::npos) << all;
  // Both positions must be real before they are compared. npos is the largest size_t, so a missing
  // second page would otherwise pass as coming after the first.
  ASSERT_NE(second, std::string::npos) << all;
  EXPECT_LT(first, second) << "first found, first read";
  EXPECT_NE(all.find(tr(findDocumentPage("ingreso_320")->title)), std::string::npos);
}

TEST_F(Reading, ADocumentNamingAPageTheFileLacksIsReportedWhenTheLevelStarts) {
  pickUp("no_such_page");
  // The missing page is reported when the new document starts up, which takes a frame.
  world.step(1 / 60.0);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Documentos: no hay una página \"no_such_page\""));
  EXPECT_EQ(shown("CloseUp", "Body"), "") << "and the sheet shows nothing rather than another page";
}

TEST_F(Reading, TheSharedKeyViewShowsTheKeyJustFoundWithItsOwnTag) {
  SceneObject& view = *world.findIncludingInactive("KeyView");
  view.setActive(true);
  EXPECT_EQ(view.getComponent<MeshRenderer>()->mesh->name, "Cube") << "nothing picked up: its own look";
  view.setActive(false);

  SceneObject& key = world.createObject("llave_Oficina");
  auto& r = key.addComponent<MeshRenderer>();
  r.mesh = RenderAssets::global().mesh("door_key");
  // Three materials against the view's single one, so the whole list has to be taken over and not
  // just the first entry.
  r.materials = {RenderAssets::global().material("key_iron"), RenderAssets::global().material("key_iron"),
                 RenderAssets::global().material("key_tag_oficina")};
  // ItemAdd is not called: the view takes its look from this field, whether or not the key has
  // been filed.
  inv().itemPickedUp = &key;
  view.setActive(true);
  EXPECT_EQ(view.getComponent<MeshRenderer>()->mesh, r.mesh);
  EXPECT_EQ(view.getComponent<MeshRenderer>()->materials, r.materials);
}
