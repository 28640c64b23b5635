#pragma once
#include <memory>
#include <string_view>

#include "engine/core/texture.h"

namespace eng {

// Paper that carries words, painted at load with the game's typefaces.

// The cover of one of Dr. Morvane's case files: manila card, a typed label with his name, and
// "CLASSIFIED" stamped across it in red ink, a little askew and worn.
std::shared_ptr<Texture2D> makeClassifiedCoverTexture(int size = 512);
// A key's paper tag, a little card with a ring hole and the room it opens typed on it.
std::shared_ptr<Texture2D> makeKeyTagTexture(std::string_view room);

// By the names materials use: "classified_cover", and "tag " followed by the tag's words
// ("tag 320", "tag OFFICE"). Null for any other name.
std::shared_ptr<Texture2D> makeLabelledTexture(std::string_view name);

}  // namespace eng
