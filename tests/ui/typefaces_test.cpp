/*
 * Checks that a face is looked up by name, opened once and shared, and that an unknown name gives
 * the standard face and a single warning.
 */
#include "engine/ui/typefaces.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/components/text.h"
#include "engine/core/world.h"

using namespace eng;

TEST(Typefaces, AListedFaceIsItsOwnAndAnUnknownOneIsTheStandardFaceWithOneWarning) {
  LogCapture log;
  UiFont& title = typeface("title");
  EXPECT_TRUE(title.loaded()) << "the title face is installed with the game";
  EXPECT_NE(&title, &UiFont::standard());
  EXPECT_EQ(&typeface("title"), &title) << "opened once";
  EXPECT_EQ(&typeface(""), &UiFont::standard());

  EXPECT_EQ(&typeface("no such face"), &UiFont::standard());
  EXPECT_EQ(&typeface("no such face"), &UiFont::standard());
  EXPECT_EQ(log.count("no such face"), 1);
}

TEST(Typefaces, ALabelTakesTheFaceItNames) {
  World world;
  world.beginBatch();
  Text& label = world.createObject("Title").addComponent<Text>();
  // The name must be set before the batch closes, because the label picks its font when it wakes.
  label.fontName = "typewriter";
  world.endBatch();
  EXPECT_EQ(label.font, &typeface("typewriter"));
}
