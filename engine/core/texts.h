#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace eng {

// Every text the player reads, by key, in the language of the moment. Each language is one table
// in the content folder, `texts/<code>.json`: one object of "key": "text" pairs (see
// content/texts/README.md). English ("en") is complete and the fallback: a key the chosen
// language lacks shows the English text, and a key English lacks shows the key itself, each with
// one warning. Log lines are not texts: they stay as the code writes them.
namespace texts {

inline constexpr std::string_view kEnglish = "en";

// The text of `key` in the current language. The reference stays valid for the whole run.
const std::string& get(std::string_view key);
// The text with its {} placeholders filled in order ("{0:F1} FPS"); a text whose placeholders
// do not fit the values is shown unfilled, with one warning.
std::string format(std::string_view key, const std::vector<std::string>& values);
template <class... A>
std::string format(std::string_view key, const A&... values) {
  return format(key, std::vector<std::string>{fmt::format("{}", values)...});
}

// The languages shipped (a table each), English first.
const std::vector<std::string>& languages();
bool shipped(std::string_view code);
// Switches every later get(); a language not shipped leaves English, with a warning.
void setLanguage(std::string_view code);
std::string language();
// Moves on with each change of language, so a label can tell that its text is stale.
uint64_t generation();

// The shipped language a locale names ("es_ES.UTF-8", "es-MX", "es"): its first two letters;
// English when it names none that is shipped ("C", "POSIX", "", "fr_FR").
std::string languageOfLocale(std::string_view locale);

// One language's whole table, as read (empty when it has no file or the file is broken).
const std::map<std::string, std::string, std::less<>>& table(std::string_view code);

}  // namespace texts

// The one call for a text by key.
inline const std::string& tr(std::string_view key) { return texts::get(key); }

}  // namespace eng
