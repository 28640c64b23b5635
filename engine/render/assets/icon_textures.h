#pragma once
#include <memory>
#include <string_view>

#include "engine/core/texture.h"

namespace eng {

// The interface's small pictures, drawn as white silhouettes on transparency so that an image's
// colour tints them: "icon_hand", "icon_dot", "icon_ring", "icon_slot", "icon_key",
// "icon_master_key", "icon_document", "icon_kit", "icon_torch", "icon_uv_torch", "icon_lever",
// "icon_map". Null for any other name.
std::shared_ptr<Texture2D> makeIconTexture(std::string_view name, int size = 128);

}  // namespace eng
