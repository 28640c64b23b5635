#pragma once
#include <map>
#include <string>
#include <string_view>

// The pages of Dr. Morvane's classified documents, one line of the story each, by name: the
// data of content/documents.json. Its title and text are keys of the string tables
// (content/texts), so that each language has its own words.
struct DocumentPage {
  std::string title;  // keys, looked up when the page is shown
  std::string text;
};
using DocumentPages = std::map<std::string, DocumentPage, std::less<>>;

// Reads a pages file's text. Every fault (not JSON, a page without its text) goes into
// `errors`, naming `file` and the page; the pages that read well are kept.
DocumentPages parseDocumentPages(std::string_view text, const std::string& file, std::string& errors);

// The game's pages, read once from content/documents.json (a fault is logged then); null for a
// name the file does not hold.
const DocumentPage* findDocumentPage(std::string_view name);
