#pragma once
#include <string>
#include <string_view>

namespace eng {

// Where the game's data lives: $ASYLUM_CONTENT when it is set; otherwise the first of these
// that holds the game's scenes: the installed data folder beside the executable
// (`<prefix>/games/asylum` reads `<prefix>/share/games/asylum`), or a `content` folder next to
// the executable (a build folder links the source tree's there). Nothing else: a moved game
// whose data was moved aside says so rather than play from wherever it was built.
std::string contentDir();
// A file under the content folder, e.g. contentPath("scenes/Intro.json").
std::string contentPath(std::string_view relative);

// Whether a name read from a file (a clip's, a mesh's) may become a file name under a content
// folder: words of letters, digits, '_', '-' and ' ' joined by '/', so that it can never climb
// out of the folder, name it from the root, or reach a hidden file.
bool isContentName(std::string_view name);
inline constexpr std::string_view kContentNameRule = "words of letters, digits, '_', '-' and ' ' joined by '/'";

// The search above for an executable at `executable`, without the environment variable; empty
// when no candidate holds the game's scenes.
std::string findContentBeside(const std::string& executable);

}  // namespace eng
