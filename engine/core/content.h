#pragma once
#include <string>
#include <string_view>

namespace eng {

// Where the game's data lives: $ASYLUM_CONTENT, else the content folder of the source tree the
// game was built from.
std::string contentDir();
// A file under the content folder, e.g. contentPath("scenes/Intro.json").
std::string contentPath(std::string_view relative);

}  // namespace eng
