#pragma once
#include <string>

namespace eng {
class ScriptedInput;
}

// Reads a file of timed fingers and keys into the scripted input, one a line (# comments):
//   SECONDS tap X Y                     SECONDS drag X1 Y1 X2 Y2 DURATION
//   SECONDS key NAME                    SECONDS hold NAME DURATION
//   SECONDS wheel CLICKS                SECONDS pad BUTTON  (a, b, x, y, start, up, down, left, right)
// Points are window pixels from the top-left; NAME is a key's name in any case ("e", "space",
// "Escape", "enter"), or xdotool's ("Return", "BackSpace").
// Returns an error naming the file and line, empty when all of it was read.
std::string loadInputScript(const std::string& file, eng::ScriptedInput& script, float screenHeight);
