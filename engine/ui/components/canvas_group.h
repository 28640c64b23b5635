#pragma once
#include "engine/core/component.h"
#include "engine/ui/group.h"

namespace eng {

// Fades, locks or lets pointers through everything on its object and under it.
class CanvasGroup : public Component, public UiCanvasGroup {};

}  // namespace eng
