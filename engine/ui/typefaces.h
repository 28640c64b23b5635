#pragma once
#include <string_view>

#include "engine/ui/font.h"

namespace eng {

// The typefaces a scene's labels may name ("font": "title"), listed in the content folder's
// fonts/typefaces.json as a name and its files ("regular", and optionally "bold", "italic",
// "boldItalic", and "fallback" for the letters the face lacks). A name that is not listed, or whose regular file is missing, gets the standard
// face, with one warning per name. An empty name is the standard face.
UiFont& typeface(std::string_view name);

}  // namespace eng
