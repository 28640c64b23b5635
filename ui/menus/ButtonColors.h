#pragma once
#include "engine/core/math.h"

namespace eng {
class Button;
}

// Marks a button as chosen or not by rewriting its colour set around one colour: a little
// lighter under the pointer, a little darker while pressed. Its disabled colour stays.
void SetButtonColor(eng::Button* button, const eng::Color& color);
