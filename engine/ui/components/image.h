#pragma once
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"

namespace eng {

// A picture on the object's rectangle; sprites are named assets.
class Image : public Component, public UiImage {};

// A texture on the object's rectangle, set by code (a drawn trace, a camera's render texture).
class RawImage : public Component, public UiRawImage {};

}  // namespace eng
