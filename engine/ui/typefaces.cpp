/*
 * Turns a typeface name into a font, falling back to the standard face when the name, its regular
 * file or the loading fails. A name goes from the cache to `open()`, which looks it up in the JSON
 * listing and builds the font. Both the listing and the cached answers last until the program
 * ends, so later edits to the file have no effect on a running game.
 */
#include "engine/ui/typefaces.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/content.h"
#include "engine/core/log.h"

namespace eng {

namespace {

using nlohmann::json;

// Each name is looked up once; the faces live as long as the program, as the standard one does.
std::map<std::string, UiFont*, std::less<>>& chosen() {
  // The pointers own nothing: they lead to the standard face or to a font held by `owned` in
  // `open()`. `std::less<>` lets a `string_view` be looked up without building a string.
  static std::map<std::string, UiFont*, std::less<>> faces;
  return faces;
}

const json& listing() {
  static const json list = [] {
    const std::string path = contentPath("fonts/typefaces.json");
    std::string error;
    const auto text = readWholeFile(path, error);
    if (!text) {
      // Every label still gets the standard face: the game stays readable without its faces.
      log::warning("Typefaces: " + error + "; every label uses the standard face");
      return json::object();
    }
    // Without exceptions, broken JSON comes back as a discarded value, which fails the object test
    // below and ends as an empty listing.
    json j = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) log::warning("Typefaces: " + path + " is not a JSON object; every label uses the standard face");
    return j.is_object() ? j : json::object();
  }();
  return list;
}

std::string fileOf(const json& entry, const char* style) {
  auto it = entry.find(style);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

UiFont* open(std::string_view name) {
  const json& list = listing();
  auto it = list.find(std::string(name));
  if (it == list.end() || !it->is_object()) {
    log::warning(fmt::format("UiFont: no typeface named \"{}\" in fonts/typefaces.json; using the standard face", name));
    return &UiFont::standard();
  }
  UiFont::Files files{fileOf(*it, "regular"), fileOf(*it, "bold"), fileOf(*it, "italic"), fileOf(*it, "boldItalic"),
                      fileOf(*it, "fallback")};
  std::error_code ec;
  // With `ec` passed, a file system error counts as a missing file instead of throwing.
  if (files.regular.empty() || !std::filesystem::is_regular_file(files.regular, ec)) {
    log::warning(fmt::format("UiFont: the typeface \"{}\" needs {}, which is not installed; using the standard face",
                             name, files.regular.empty() ? std::string("a regular file") : files.regular));
    return &UiFont::standard();
  }
  // Held by pointer, so a font's address stays the same when the vector grows; the cache and
  // callers keep that address.
  static std::vector<std::unique_ptr<UiFont>> owned;
  owned.push_back(std::make_unique<UiFont>(files));
  return owned.back()->loaded() ? owned.back().get() : &UiFont::standard();
}

}  // namespace

UiFont& typeface(std::string_view name) {
  if (name.empty()) return UiFont::standard();
  auto& faces = chosen();
  auto it = faces.find(name);
  // A fallback is stored under the name as well, so a bad name is searched for and warned about
  // once.
  if (it == faces.end()) it = faces.emplace(std::string(name), open(name)).first;
  return *it->second;
}

}  // namespace eng
