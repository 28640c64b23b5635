// The string tables against what uses them: every language has every key, everything the scenes,
// the sound recipes and the code ask for is there, and every letter has a face that draws it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/texts.h"
#include "engine/ui/font.h"
#include "engine/ui/typefaces.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string. The JSON parser throws on that, while a
// source file would just yield no keys.
std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Key -> the faces of the labels that show it ("" the standard one), and where it was asked for.
struct Uses {
  // A key can be shown by several labels in different faces, and each of those faces must be able
  // to draw it, hence a set.
  std::map<std::string, std::set<std::string>> faces;
  // Only the first place is kept, since emplace leaves an existing entry alone. One place is
  // enough for the failure message.
  std::map<std::string, std::string> where;
  // Lets callers pass a JSON value unchecked: anything but a string is skipped.
  void add(const nlohmann::json& key, const std::string& face, const std::string& at) {
    if (key.is_string()) add(key.get<std::string>(), face, at);
  }
  void add(const std::string& key, const std::string& face, const std::string& at) {
    faces[key].insert(face);
    where.emplace(key, at);
  }
};

// Walks the whole scene tree and does not rely on its layout, so a Text component is found at any
// depth. Besides Text components, a few named fields hold keys too; those count as shown in the
// standard face.
void walkScene(const nlohmann::json& j, const std::string& file, Uses& uses) {
  if (j.is_object()) {
    auto type = j.find("type");
    auto font = j.find("font");
    // A Text without a key shows fixed words and is passed over. One without a font name, or with
    // a font that is not a string, counts as the standard face.
    if (type != j.end() && *type == "Text" && j.contains("key"))
      uses.add(j["key"], font != j.end() && font->is_string() ? font->get<std::string>() : "", file);
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "textosParaMostrar")
        for (const auto& t : *it) uses.add(t, "", file);
      if (it.key() == "entradas" || it.key() == "salas")
        for (const auto& e : *it)
          if (e.is_object() && e.contains("nombre")) uses.add(e["nombre"], "", file);
      if (it.key() == "cards")
        for (const auto& c : *it)
          for (const char* field : {"title", "text"})
            if (c.is_object() && c.contains(field)) uses.add(c[field], "", file);
      // Goes down into the fields handled above as well. Meeting a key twice does no harm, because
      // the set and emplace both ignore repeats.
      walkScene(*it, file, uses);
    }
  } else if (j.is_array()) {
    for (const auto& x : j) walkScene(x, file, uses);
  }
}

Uses everyUse() {
  Uses uses;
  // Looks only at files directly in the folder. The parser arguments mean no callback, exceptions
  // on bad JSON, and comments allowed.
  for (const auto& entry : fs::directory_iterator(contentPath("scenes")))
    if (entry.path().extension() == ".json") walkScene(nlohmann::json::parse(readAll(entry.path()), nullptr, true, /*ignore_comments=*/true), entry.path().filename().string(), uses);
  for (const auto& entry : fs::directory_iterator(contentPath("sounds"))) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json sounds = nlohmann::json::parse(readAll(entry.path()), nullptr, true, /*ignore_comments=*/true);
    for (auto it = sounds.begin(); it != sounds.end(); ++it)
      if (it->is_object() && it->contains("caption")) uses.add((*it)["caption"], "", entry.path().filename().string());
  }
  // Parsed without the flag for comments, so a comment in this file would make the parser throw.
  const nlohmann::json pages = nlohmann::json::parse(readAll(contentPath("documents.json")));
  for (auto it = pages.begin(); it != pages.end(); ++it)
    for (const char* field : {"title", "text"}) uses.add((*it)[field], "", "documents.json");
  // The code asks for a text by a call with the key written out, or by a table of message keys.
  const std::regex asked(R"re((?:tr|say|ShowMessage|setKey|texts::format)\("([a-z][a-z0-9_]*\.[a-z0-9_.]+)"|"(message\.[a-z0-9_.]+)")re");
  // The content folder a build uses is a link into the source tree, whose code is read here.
  const fs::path root = fs::canonical(contentDir()).parent_path();
  for (const char* folder : {"game", "player", "world", "enemies", "effects", "ui", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string source = readAll(entry.path());
      // Group 1 is set for a call such as tr("menu.play"), and group 2 for a bare "message.saved"
      // in a table. A key put together at run time matches neither and is not checked here.
      for (std::sregex_iterator m(source.begin(), source.end(), asked), end; m != end; ++m)
        uses.add((*m)[1].matched ? (*m)[1].str() : (*m)[2].str(), "", fs::relative(entry.path(), root).string());
    }
  }
  return uses;
}

// The letters a text shows: its markup and line breaks left out.
std::u32string letters(const std::string& text) {
  const std::string plain = std::regex_replace(text, std::regex("<[^>]*>"), "");
  std::u32string out;
  // Decodes UTF-8 by hand. The loop header has no step because i moves on by the length of each
  // character, 1 to 4 bytes.
  for (size_t i = 0; i < plain.size();) {
    const unsigned char c = static_cast<unsigned char>(plain[i]);
    // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // otherwise four.
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The shift leaves only the payload bits of the lead byte. For é, bytes C3 A9, n is 2, the
    // mask is 0x1F and the start is 3; the next byte then makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = n == 1 ? c : c & (0x3F >> (n - 1));
    // The bound on i + k stops a character cut off at the end of the text from reading past it.
    for (int k = 1; k < n && i + k < plain.size(); ++k) code = (code << 6) | (static_cast<unsigned char>(plain[i + k]) & 0x3F);
    if (code != '\n' && code != ' ') out.push_back(code);
    i += static_cast<size_t>(n);
  }
  return out;
}

TEST(TextsCheck, EveryLanguageHasTheKeysOfEnglishAndNoOthers) {
  const auto& english = texts::table(texts::kEnglish);
  // An empty English table would let the loops below pass without comparing anything.
  ASSERT_FALSE(english.empty());
  ASSERT_GE(texts::languages().size(), 2u);
  for (const std::string& language : texts::languages()) {
    const auto& table = texts::table(language);
    // Both directions are needed: this loop finds missing translations, the next one finds keys
    // left behind after English dropped or renamed them.
    for (const auto& [key, text] : english) EXPECT_TRUE(table.count(key)) << language << ".json lacks \"" << key << "\"";
    for (const auto& [key, text] : table) EXPECT_TRUE(english.count(key)) << language << ".json has \"" << key << "\", which en.json has not";
  }
}

TEST(TextsCheck, EveryKeyTheGameAsksForIsInTheTables) {
  const auto& english = texts::table(texts::kEnglish);
  const Uses uses = everyUse();
  // Guards against a walk that finds almost nothing, for instance after a folder has moved, and so
  // passes with nothing checked.
  EXPECT_GT(uses.faces.size(), 100u) << "the walk found the scenes and the code";
  for (const auto& [key, at] : uses.where) EXPECT_TRUE(english.count(key)) << at << " asks for \"" << key << "\", which en.json has not";
}

TEST(TextsCheck, EveryLetterOfEveryLanguageHasAFaceThatDrawsIt) {
  const Uses uses = everyUse();
  for (const std::string& language : texts::languages()) {
    for (const auto& [key, text] : texts::table(language)) {
      auto used = uses.faces.find(key);
      // A key for which no use was found is still checked, against the standard face.
      const std::set<std::string> faces = used == uses.faces.end() ? std::set<std::string>{""} : used->second;
      for (const std::string& face : faces) {
        UiFont& font = typeface(face);
        for (char32_t code : letters(text))
          EXPECT_TRUE(font.covers(code)) << language << " \"" << key << "\": U+" << std::hex << static_cast<uint32_t>(code)
                                         << " is in no file of the face \"" << face << "\"";
      }
    }
  }
}

TEST(TextsCheck, CaptionsStayOneShortLineInEveryLanguage) {
  // rfind with position 0 is a test for a prefix. The limit of 60 counts what letters() returns,
  // so blanks and markup are not included, and the caption.where. keys are exempt.
  for (const std::string& language : texts::languages())
    for (const auto& [key, text] : texts::table(language))
      if (key.rfind("caption.", 0) == 0 && key.rfind("caption.where.", 0) != 0)
        EXPECT_LE(letters(text).size(), 60u) << language << " \"" << key << "\"";
}

}  // namespace
