/*
 * Exercises the inventory as a whole: the pause menu that stops game time, the grid that stacks
 * items, the slots that preview and use them, and the switch to the map. PackScene builds a room
 * from JSON, adds catalogue entries if asked, and passes the start-up second before a test begins.
 * Items enter through pickUp, which files them in the first free slot or on a stack of the same
 * ID. Much of the rest is timing: tests step the clock to either side of the debounce, the
 * animations and the emergency limits, and read the time scale, the panel and the log.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_service.h"
#include "engine/audio/capture_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/text.h"
#include "engine/ui/ui_service.h"
#include "game/ManagerGame.h"
#include "ui/menus/MenuAnimator.h"
#include "world/Inventory.h"
#include "world/Item.h"
#include "world/ItemCatalogue.h"
#include "world/Slot.h"

using namespace eng;

namespace {
// The pause panel with its grid of `slots` slots, a preview area and the shared name label, the
// interface root and the hand interface, the sound player and the game manager.
std::string room(int slots) {
  std::string grid;
  // The comma goes before each slot but the first, so the list has no trailing comma, which JSON
  // does not allow.
  for (int i = 0; i < slots; ++i)
    grid += std::string(i ? "," : "") + R"({"name": "Slot)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Slot", "textItem": "HUD/Panel/Name",
              "padre3DUI": "HUD/Panel/Previews", "useButton": "HUD/Panel/Use"}],
              "children": [{"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";
  return R"({"objects": [
    {"name": "AudioSFX", "components": [{"type": "AudioPlayer", "audioClips": ["sfx/refused", "sfx/heal",
      "sfx/flashlight_switch", "sfx/slot_select", "sfx/menu_open"]}]},
    {"name": "Manager", "components": [{"type": "ManagerGame"}]},
    {"name": "Catalogue", "components": [{"type": "ItemCatalogue", "vistasPrevias": "HUD/Panel/Previews", "entradas": [
      {"ID": 1, "preview": "Botiquin3D", "nombre": "First Aid Kit", "usable": true},
      {"ID": 2, "preview": "DocumentosDr", "nombre": "Dr. Morvane - Classified Doc."}]}]},
    {"name": "Inventory", "components": [{"type": "Inventory", "inventory": "HUD/Panel", "slotHolder": "HUD/Panel/Grid",
      "menuAnimator": "HUD/Panel", "UIPadre": "HUD/Controls", "HandUI": "HUD/Controls/Hand"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Controls", "children": [{"name": "Hand"}]},
      {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}, {"type": "MenuAnimator",
        "HandUI": "HUD/Controls/Hand"}], "children": [
        {"name": "Grid", "children": [)" + grid + R"(]},
        {"name": "Previews", "children": [{"name": "Botiquin3D", "children": [{"name": "Cross"}]}, {"name": "DocumentosDr"}]},
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Use", "tag": "BotonUse"}]}]}
  ]})";
}

// Kept apart from the gtest fixture so that a test can build it with a different grid or
// catalogue, as the bad input test does.
struct PackScene {
  World world;
  CaptureBackend& capture = world.service<AudioService>().install(std::make_unique<CaptureBackend>());
  LogCapture log;

  explicit PackScene(int slots = 20, std::vector<ItemCatalogue::Entrada> more = {}) {
    world.service<UiService>();
    std::string error;
    auto doc = parseSceneText(room(slots), "pack.json", error);
    EXPECT_TRUE(doc) << error;
    auto report = buildScene(world, doc);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    auto& catalogue = *world.find("Catalogue")->getComponent<ItemCatalogue>();
    // Added after the scene is built but before its first frame, so the catalogue starts up with
    // these entries beside its own two.
    catalogue.entradas.insert(catalogue.entradas.end(), more.begin(), more.end());
    world.step(1 / 60.0);
    // The debounce counts from the start of real time.
    world.advance(1);
    capture.clear();
  }
  Inventory& inv() { return *world.find("Inventory")->getComponent<Inventory>(); }
  SceneObject& panel() { return *world.findIncludingInactive("Panel"); }
  // The index must lie within the grid: slotObject gives null past its end, and the result is used
  // without a check.
  Slot& slot(int i) { return *inv().slotObject(i)->getComponent<Slot>(); }
  float scale() { return world.time().timeScale(); }
  // A pick-up lying in the room, filed as the interaction does.
  SceneObject& pickUp(int id, const char* name = "Thing") {
    SceneObject& o = world.createObject(name);
    o.setTag("Item");
    o.addComponent<Item>().ID = id;
    inv().itemPickedUp = &o;
    inv().ItemAdd();
    // The reference may not outlive the next frame. An item that joins a stack is destroyed, so a
    // caller who wants to see that must hold it in a Ref.
    return o;
  }
  const std::string& countLabel(int i) { return inv().slotObject(i)->transform().child(0)->object().getComponent<Text>()->text; }
  bool countShown(int i) { return inv().slotObject(i)->transform().child(0)->object().activeSelf(); }
};
struct Pack : ::testing::Test, PackScene {};
}  // namespace

TEST_F(Pack, OpeningStopsGameTimeUntilTheClosingAnimationEnds) {
  inv().Showmenu();
  EXPECT_TRUE(panel().activeSelf());
  EXPECT_EQ(scale(), 0);
  EXPECT_FALSE(world.find("Hand")) << "the hand interface is hidden while the menu is up";
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/menu_open"}));
  // Long enough for both waits, the opening animation and the debounce, so that the next tap is
  // accepted as a closing.
  world.advance(0.8);
  EXPECT_FALSE(inv().transitioning());
  EXPECT_EQ(scale(), 0) << "the open menu keeps the game stopped";

  inv().Showmenu();
  EXPECT_TRUE(inv().transitioning());
  // The two waits bracket the end of the closing: at 0.3 s it still runs, at 0.6 s the panel is
  // gone and time moves again.
  world.advance(0.3);
  EXPECT_EQ(scale(), 0) << "stopped until the closing ends";
  world.advance(0.3);
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_EQ(scale(), 1);
  EXPECT_TRUE(world.find("Hand"));
  EXPECT_TRUE(log.contains("Menú cerrado. TimeScale: 1"));
}

TEST_F(Pack, TheDebounceIgnoresQuickTapsAndTheLockRefusesTapsDuringAnAnimation) {
  // Longer than the debounce, so that a tap can get past the one check and still meet the other.
  panel().getComponent<MenuAnimator>()->animationDuration = 2;
  inv().Showmenu();  // accepted: a 2 s opening begins
  world.advance(0.5);
  inv().Showmenu();
  EXPECT_TRUE(log.contains("Clic demasiado rápido, ignorando"));
  EXPECT_TRUE(inv().menuOpen());
  world.advance(0.3);  // 0.8 s after the accepted tap, the opening still running
  // Just 0.3 s after the ignored tap, yet it reaches the lock: a tap that the debounce ignores
  // does not move the window, while one that the lock refuses does.
  inv().Showmenu();
  EXPECT_TRUE(log.contains("Menú en transición, ignorando"));
  // The same message was logged at 0.5 s, so the log is emptied to make the next check prove a new
  // one.
  log.clear();
  world.advance(0.5);  // 0.5 s after the refused tap: the refusal moved the window
  inv().Showmenu();
  EXPECT_TRUE(log.contains("Clic demasiado rápido, ignorando"));
  // Now 2.1 s after the first tap, past the 2 s opening, and 1.3 s after the refused one, past the
  // debounce.
  world.advance(0.8);  // the opening is over
  inv().Showmenu();
  EXPECT_FALSE(inv().menuOpen());
  EXPECT_TRUE(inv().transitioning());
}

TEST_F(Pack, StalledAnimationsAreEndedByTheEmergencyTimeouts) {
  // The panel's animation never reports its end, and no closing animation can be started.
  panel().getComponent<MenuAnimator>()->OnAnimacionAperturaCompletada = nullptr;
  inv().menuAnimator = nullptr;
  inv().Showmenu();
  // 4.9 s and then 5.1 s lie on either side of the opening's limit, so the test catches a limit
  // that fires too early as well as one that fires late.
  world.advance(4.9);
  EXPECT_EQ(scale(), 0);
  world.advance(0.2);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "¡Tiempo de espera agotado! Forzando restablecimiento"));
  EXPECT_EQ(scale(), 1) << "game time runs again";
  EXPECT_TRUE(panel().activeSelf()) << "while the menu stays shown";

  inv().Showmenu();  // a closing that never runs
  // The closing has a shorter limit than the opening, and reaching it hides the panel as well as
  // restarting time.
  world.advance(2.1);
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_EQ(scale(), 1);
  EXPECT_FALSE(inv().transitioning());
}

// The window loop credits time spent in the background to the real clock in one go on return.
TEST_F(Pack, TimeAwayInTheBackgroundNeverCutsTheMenusAnimationShort) {
  inv().Showmenu();
  world.advance(0.05);
  // Ten seconds is more than the opening's limit. If the limit counted this jump, it would fire
  // with the animation barely begun and restart time under the open menu.
  world.passRealTime(10);  // away just after opening
  world.advance(1);
  EXPECT_TRUE(inv().menuOpen());
  EXPECT_EQ(scale(), 0) << "the game stays paused under the menu";

  inv().Showmenu();
  world.advance(0.05);
  // Three seconds is more than the closing's limit, so the same trap is set for the other
  // direction.
  world.passRealTime(3);  // away just after closing
  world.advance(1);
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_EQ(scale(), 1);
  EXPECT_FALSE(inv().transitioning());
  EXPECT_FALSE(log.contains("¡Tiempo de espera agotado!")) << "the animations ran their course";
}

TEST_F(Pack, HammeringTheButtonNeverLeavesTheGameStoppedWithThePanelClosed) {
  // A fixed seed gives the same taps on each run, so a failure can be repeated.
  Random random(11);
  for (int round = 0; round < 40; ++round) {
    // Gaps from 0 to 1.2 s fall on both sides of the debounce and the animations, which mixes
    // ignored, refused and accepted taps.
    world.advance(random.range(0.f, 1.2f), 60);
    inv().Showmenu();
  }
  // Whatever state the taps left, once the animations and the check have had their time the
  // game runs unless the menu is up.
  world.advance(1.5);
  if (!panel().activeSelf()) EXPECT_EQ(scale(), 1);
  else EXPECT_TRUE(inv().menuOpen());
  // The taps may have ended on an open menu. One more tap, after a second's wait to clear the
  // debounce, brings both outcomes to the same closed state for the final checks.
  if (inv().menuOpen()) {
    world.advance(1);
    inv().Showmenu();
    world.advance(1.5);
  }
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_EQ(scale(), 1);
}

TEST_F(Pack, TheOnceASecondCheckRestartsAGameLeftStoppedWithThePanelHidden) {
  world.time().setTimeScale(0);
  // Slightly over a second, so that at least one check falls within it.
  world.advance(1.05);
  EXPECT_EQ(scale(), 1);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "¡Sistema de seguridad activado! Corrigiendo timeScale"));

  // With the in-game interface hidden (a game over) the stop is left alone, and reported
  // until the player is dead.
  world.find("Controls")->setActive(false);
  world.time().setTimeScale(0);
  log.clear();
  world.advance(1.05);
  EXPECT_EQ(scale(), 0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "¡tiempo escala es =0"));
  inv().dead = true;
  log.clear();
  world.advance(1.05);
  EXPECT_FALSE(log.contains("¡tiempo escala es ="));
}

TEST_F(Pack, EqualItemsStackAndAFullGridLeavesTheItemInTheRoom) {
  SceneObject& first = pickUp(2);
  // The Ref turns empty once its object is destroyed, which a plain reference could not show.
  Ref<SceneObject> second(&pickUp(2));
  world.step(1 / 60.0);
  EXPECT_EQ(first.transform().parent(), &inv().slotObject(0)->transform());
  EXPECT_FALSE(first.activeSelf()) << "a filed item is no longer in the room";
  EXPECT_FALSE(second) << "the second of a kind is used up by the stack";
  EXPECT_EQ(slot(0).quantity, 2);
  EXPECT_EQ(countLabel(0), "x2");
  EXPECT_TRUE(countShown(0));
  EXPECT_TRUE(first.getComponent<Item>()->pickedUp);

  // IDs 3 to 21 are 19 kinds; with ID 2 in slot 0 they fill the 20 slots, and ID 21 ends up in
  // slot 19. Filing does not need a catalogue entry, as these have none.
  for (int id = 3; id < 22; ++id) pickUp(id);  // slots 1..19
  EXPECT_FALSE(slot(19).empty);
  SceneObject& extra = pickUp(40, "Extra");
  EXPECT_EQ(extra.transform().parent(), nullptr) << "no slot left: the 21st kind stays where it lies";
  EXPECT_FALSE(extra.getComponent<Item>()->pickedUp);
  pickUp(21);
  EXPECT_EQ(slot(19).quantity, 2) << "a full grid still stacks";
}

TEST_F(Pack, TappingASlotShowsItsPreviewAndAKitHealsUntilTheStackIsUsedUp) {
  slot(0).CheckItems();  // empty: nothing at all
  EXPECT_TRUE(capture.clipsStarted().empty());

  pickUp(2, "Doc");
  // The document was filed first, so it holds slot 0 and the three kits stack in slot 1.
  for (int i = 0; i < 3; ++i) pickUp(1, "Kit");
  EXPECT_EQ(countLabel(1), "x3");
  inv().Showmenu();
  world.advance(0.6);
  capture.clear();

  slot(1).CheckItems();
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/slot_select"}));
  EXPECT_TRUE(world.find("Cross")) << "the preview is shown with everything under it";
  EXPECT_FALSE(world.find("DocumentosDr"));
  EXPECT_EQ(world.find("Name")->getComponent<Text>()->text, "First Aid Kit");
  EXPECT_TRUE(world.find("Use"));
  slot(0).CheckItems();  // another kind hides the kit's use button
  EXPECT_FALSE(world.find("Use"));
  EXPECT_TRUE(world.find("DocumentosDr"));

  ManagerGame& manager = *world.find("Manager")->getComponent<ManagerGame>();
  capture.clear();
  slot(1).UseItem();  // full health: refused
  EXPECT_EQ(slot(1).quantity, 3);
  // A kit heals 20 up to a top of 100: the three uses below give 70, 90 and 100, the last one cut
  // from 110.
  manager.vida = 50;
  slot(1).UseItem();
  EXPECT_EQ(manager.vida, 70);
  EXPECT_EQ(countLabel(1), "x2");
  slot(1).UseItem();
  EXPECT_FALSE(countShown(1)) << "one left: no count";
  // Held before the last use, because the slot lets go of its item when the stack runs out.
  Ref<SceneObject> kit = slot(1).item;
  slot(1).UseItem();
  world.step(1 / 60.0);
  EXPECT_TRUE(slot(1).empty);
  EXPECT_EQ(slot(1).ID, 0);
  EXPECT_FALSE(kit) << "the last kit is destroyed with the slot cleared";
  // One refusal at full health and three heals; a refused use costs no kit, which is why the stack
  // lasted for all three.
  EXPECT_EQ(capture.clipsStarted(), (std::vector<std::string>{"sfx/refused", "sfx/heal", "sfx/heal", "sfx/heal"}));
  slot(0).UseItem();  // a document cannot be used
  EXPECT_EQ(manager.vida, 100);
}

TEST(PackBadInput, AShortGridAndAnEntryWithoutItsPreviewAreReportedAndTheGameGoesOn) {
  PackScene bad(5, {{7, "Linterna3D", "Flashlight"}});
  EXPECT_TRUE(bad.log.contains(LogLevel::Error, "El inventario necesita 20 casillas"));
  EXPECT_EQ(bad.log.count("Linterna3D"), 1) << "one report, not one per slot";
  // Six kinds for five slots: IDs 3 to 7 take slots 0 to 4 and ID 8 finds no place.
  for (int id = 3; id <= 8; ++id) bad.pickUp(id);
  EXPECT_FALSE(bad.slot(4).empty);
  EXPECT_EQ(bad.inv().slotObject(5), nullptr);
  bad.inv().Showmenu();
  bad.world.advance(0.6);
  bad.slot(4).CheckItems();  // ID 7: its preview is missing, the name still shows
  EXPECT_EQ(bad.world.findIncludingInactive("Name")->getComponent<Text>()->text, "Flashlight");
}

TEST_F(Pack, TheMapButtonSwapsTheFirstViewAndTheMapViewAndSaysWhatIsMissing) {
  Inventory& i = inv();
  // The room scene names no canvases or cameras for the map, so this first call can do no more
  // than report it.
  i.SwitchCanvas();
  EXPECT_TRUE(log.contains(LogLevel::Error, "No se han asignado todos los componentes necesarios (Canvas o Cámaras)"));

  SceneObject& first = world.createObject("FirstView");
  SceneObject& map = world.createObject("MapView");
  SceneObject& eye = world.createObject("Eye");
  SceneObject& above = world.createObject("Above");
  i.firstCanvas = &first.addComponent<Canvas>();
  i.canvasMap = &map.addComponent<Canvas>();
  i.camaraPlayer = &eye;
  i.camaraMap = &above;
  // One call changes four objects: the first canvas and the player's camera go off, the map canvas
  // and its camera come on. The second call below must restore all four.
  i.SwitchCanvas();
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(eye.activeSelf());
  EXPECT_TRUE(map.activeSelf());
  EXPECT_TRUE(above.activeSelf());
  i.SwitchCanvas();
  EXPECT_TRUE(first.activeSelf());
  EXPECT_TRUE(eye.activeSelf());
  EXPECT_FALSE(map.activeSelf());
  EXPECT_FALSE(above.activeSelf());
}
