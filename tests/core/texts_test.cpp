// The string tables: a text by key in the language of the moment, and what a missing one shows.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/texts.h"

using namespace eng;

namespace {

struct Texts : ::testing::Test {
  // The language is shared by the whole process, so each test hands it back as English; the first
  // checks of the next one count on that.
  ~Texts() override { texts::setLanguage(texts::kEnglish); }
};

TEST_F(Texts, EachLanguageHasItsTextAndAChangeMovesTheGeneration) {
  EXPECT_EQ(tr("common.back"), "BACK");
  const uint64_t before = texts::generation();
  texts::setLanguage("es");
  EXPECT_EQ(texts::language(), "es");
  EXPECT_EQ(tr("common.back"), "VOLVER");
  // A changed generation tells holders of a text to fetch it again; only a difference is promised,
  // not a step of one.
  EXPECT_NE(texts::generation(), before);
  const uint64_t spanish = texts::generation();
  texts::setLanguage("es");
  EXPECT_EQ(texts::generation(), spanish) << "the same language again changes nothing";

  LogCapture log;
  texts::setLanguage("xx");
  // An unknown code falls back to English and does not keep the Spanish that was set before.
  EXPECT_EQ(texts::language(), "en");
  EXPECT_EQ(tr("common.back"), "BACK");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "no texts in \"xx\""));
  texts::setLanguage("../scenes/Intro");
  EXPECT_EQ(texts::language(), "en") << "a code is never a path";
}

TEST_F(Texts, AKeyNoTableHasShowsItselfWithOneWarning) {
  LogCapture log;
  EXPECT_EQ(tr("no.such.text"), "no.such.text");
  EXPECT_EQ(tr("no.such.text"), "no.such.text");
  // Two lookups, one warning: a text drawn every frame would otherwise flood the log.
  EXPECT_EQ(log.count("no text has the key \"no.such.text\""), 1);
}

TEST_F(Texts, PlacesAreFilledAndAPatternThatCannotTakeItsValuesShowsUnfilled) {
  EXPECT_EQ(texts::format("caption.where.left", "a door slams"), "[a door slams to your left]");
  texts::setLanguage("es");
  EXPECT_EQ(texts::format("caption.where.behind", "algo salta"), "[algo salta detrás de ti]");
  LogCapture log;
  EXPECT_EQ(texts::format("common.back", "unused"), "VOLVER") << "more values than places are dropped";
  // The pattern has one place and gets no value, so it comes back with its {} still in it, in
  // Spanish, which is still set.
  EXPECT_EQ(texts::format("caption.where.left"), "[{} a tu izquierda]");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "does not take its values"));
}

TEST_F(Texts, ALocaleChoosesAShippedLanguageAndEverythingElseIsEnglish) {
  const std::pair<const char*, const char*> cases[] = {
      {"es_ES.UTF-8", "es"}, {"es-MX", "es"}, {"es", "es"}, {"ES_es", "es"}, {"es@euro", "es"},
      {"en_GB.UTF-8", "en"}, {"C", "en"},     {"C.UTF-8", "en"}, {"POSIX", "en"},  {"", "en"},
      {"fr_FR.UTF-8", "en"}, {"est", "en"},
  };
  // The part before _, -, . or @ is compared whole and without regard to case: ES_es gives es,
  // while est is not cut down to es and gives en.
  for (const auto& [locale, language] : cases) EXPECT_EQ(texts::languageOfLocale(locale), language) << locale;
}

}  // namespace
