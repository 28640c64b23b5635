/*
 * Turns the documents file into a map of pages and answers lookups by name. Parsing works on text
 * alone and collects its faults in a string; the lookup reads the file on its first call and keeps
 * the result.
 */
#include "world/DocumentPages.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/content.h"
#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

using nlohmann::json;

DocumentPages parseDocumentPages(std::string_view text, const std::string& file, std::string& errors) {
  DocumentPages pages;
  // With exceptions off, broken JSON comes back as a discarded value, which the next test catches.
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || eng::nestedDeeperThan(doc)) {
    errors += file + ": expected an object of page names to pages\n";
    return pages;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& p = it.value();
    const auto field = [&](const char* key) -> std::string {
      // A page that is not an object yields empty strings, so it is reported below as one without
      // text. A missing title is accepted and stays empty.
      const auto f = p.is_object() ? p.find(key) : p.end();
      return f != p.end() && f->is_string() ? f->get<std::string>() : std::string();
    };
    DocumentPage page{field("title"), field("text")};
    if (page.text.empty()) {
      errors += file + ": page \"" + it.key() + "\" has no \"text\"\n";
      continue;
    }
    pages.emplace(it.key(), std::move(page));
  }
  return pages;
}

const DocumentPage* findDocumentPage(std::string_view name) {
  // Built once, on the first call: a failed read leaves an empty map and is not tried again. The
  // map never changes afterwards, so returned pointers stay valid.
  static const DocumentPages pages = [] {
    const std::string file = eng::contentPath("documents.json");
    std::string errors;
    const auto text = eng::readWholeFile(file, errors);
    if (!text) {
      // The documents still count and stack; only their pages cannot be read.
      eng::log::error("Documents: " + errors);
      return DocumentPages{};
    }
    DocumentPages read = parseDocumentPages(*text, file, errors);
    // Drops the line break that ends the last message.
    if (!errors.empty()) eng::log::error(errors.substr(0, errors.size() - 1));
    return read;
  }();
  const auto it = pages.find(name);
  return it != pages.end() ? &it->second : nullptr;
}
