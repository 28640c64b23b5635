/*
 * Turns text keys into the wording of the current language, read from one JSON file per language.
 * A lookup tries the current language, then English, then gives back the key itself, with each gap
 * logged once. All of it shares one state behind a plain mutex: the helpers ending in Locked
 * expect the caller to hold it, while the public functions take it themselves and so must not call
 * one another with it held. References handed out outlive the lock because the maps behind them
 * only grow.
 */
#include "engine/core/texts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <set>

#include <fmt/args.h>
#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace eng::texts {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::mutex mutex;
  std::map<std::string, Table, std::less<>> tables;  // by file, read once each, never changed: get() hands out references
  std::vector<std::string> languages;
  bool listed = false;
  std::string current{kEnglish};
  // Rises only when the current language really changes, so comparing it with a remembered value
  // tells whether shown texts are out of date.
  uint64_t generation = 1;
  std::set<std::string, std::less<>> warned;  // "<language>:<key>"
  std::map<std::string, std::string, std::less<>> shownKeys;  // a missing key shows itself
};

State& state() {
  // Built on the first call, so static initialisers elsewhere can ask for texts whatever their
  // order.
  static State s;
  return s;
}

Table readTable(const std::string& file) {
  Table table;
  std::string error;
  const auto text = readWholeFile(file, error);
  if (!text) {
    log::error("Texts: " + error);
    return table;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || nestedDeeperThan(doc)) {
    log::error(fmt::format("Texts: {} is not one object of \"key\": \"text\" pairs", file));
    return table;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // One entry of the wrong kind costs only itself; the other texts still load.
    if (it.value().is_string()) table.emplace(it.key(), it.value().get<std::string>());
    else log::warning(fmt::format("Texts: {}: \"{}\" is not a text; left out", file, log::printable(it.key())));
  }
  return table;
}

// Kept by file, not by language: a test that points the content folder elsewhere reads its own.
const Table& tableLocked(State& s, std::string_view code) {
  // A refused code never becomes part of a path. It gets a shared empty table, so lookups simply
  // miss.
  if (!isContentName(code)) {
    static const Table none;
    return none;
  }
  const std::string file = contentPath("texts/" + std::string(code) + ".json");
  auto it = s.tables.find(file);
  // An empty table from a failed read is kept too, so a broken file is reported once and not at
  // every lookup.
  if (it == s.tables.end()) it = s.tables.emplace(file, readTable(file)).first;
  return it->second;
}

void listLocked(State& s) {
  if (s.listed) return;
  // Set before the scan: a missing folder is not tried again, and the list then holds English
  // alone.
  s.listed = true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(contentPath("texts"), ec)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() == ".json" && isContentName(p.stem().string())) s.languages.push_back(p.stem().string());
  }
  // English first, the rest in byte order: fr, English, de becomes English, de, fr.
  std::sort(s.languages.begin(), s.languages.end(), [](const std::string& a, const std::string& b) {
    if ((a == kEnglish) != (b == kEnglish)) return a == kEnglish;
    return a < b;
  });
  if (s.languages.empty() || s.languages.front() != kEnglish) s.languages.insert(s.languages.begin(), std::string(kEnglish));
}

void warnOnce(State& s, std::string_view language, std::string_view key, const std::string& text) {
  if (s.warned.insert(fmt::format("{}:{}", language, key)).second) log::warning(text);
}

}  // namespace

const std::string& get(std::string_view key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const Table& chosen = tableLocked(s, s.current);
  if (auto it = chosen.find(key); it != chosen.end()) return it->second;
  // This may add a table while `chosen` is still referenced; inserting into a std::map leaves its
  // existing elements in place.
  const Table& english = tableLocked(s, kEnglish);
  if (auto it = english.find(key); it != english.end()) {
    warnOnce(s, s.current, key, fmt::format("Texts: \"{}\" has no {} text; the English one is shown", log::printable(key), s.current));
    return it->second;
  }
  // Filed under English whatever the current language, so a key missing everywhere is not reported
  // again after a language switch.
  warnOnce(s, kEnglish, key, fmt::format("Texts: no text has the key \"{}\"; the key is shown", log::printable(key)));
  auto shown = s.shownKeys.find(key);
  if (shown == s.shownKeys.end()) shown = s.shownKeys.emplace(std::string(key), std::string(key)).first;
  return shown->second;
}

std::string format(std::string_view key, const std::vector<std::string>& values) {
  // get() has released the mutex by the time it returns, which lets the handler below lock it
  // again.
  const std::string& pattern = get(key);
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const std::string& v : values) store.push_back(v);
  try {
    return fmt::vformat(pattern, store);
  } catch (const fmt::format_error& e) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The "#format" suffix keeps this warning apart from the missing-text one for the same key.
    // The caller gets the pattern with its placeholders unfilled.
    warnOnce(s, s.current, fmt::format("{}#format", key),
             fmt::format("Texts: the {} text of \"{}\" does not take its values ({})", s.current, log::printable(key), e.what()));
    return pattern;
  }
}

const std::vector<std::string>& languages() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  listLocked(s);
  return s.languages;
}

bool shipped(std::string_view code) {
  const std::vector<std::string>& all = languages();
  return std::find(all.begin(), all.end(), code) != all.end();
}

void setLanguage(std::string_view code) {
  // Asked before locking, since shipped() takes the same non-recursive mutex through languages().
  const bool known = shipped(code);
  if (!known) log::warning(fmt::format("Texts: no texts in \"{}\"; English is shown", log::printable(code)));
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string next = known ? std::string(code) : std::string(kEnglish);
  // An unknown code while English is current ends here, leaving the generation alone.
  if (next == s.current) return;
  s.current = next;
  ++s.generation;
}

std::string language() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Returned by value, because setLanguage() overwrites the string.
  return s.current;
}

uint64_t generation() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.generation;
}

std::string languageOfLocale(std::string_view locale) {
  // Takes a two-letter code standing alone or followed by a separator: "pt_BR.UTF-8" gives "pt",
  // while "C" and "fil_PH" fall to English. The size test comes first so that locale[2] is read
  // only when it exists.
  if (locale.size() >= 2 && (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@')) {
    std::string code{static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0]))),
                     static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1])))};
    if (shipped(code)) return code;
  }
  return std::string(kEnglish);
}

const std::map<std::string, std::string, std::less<>>& table(std::string_view code) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // No English fallback here: the caller sees just what this language's own file holds.
  return tableLocked(s, code);
}

}  // namespace eng::texts
