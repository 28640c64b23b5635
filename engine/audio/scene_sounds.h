#pragma once

namespace eng {

// From now on every scene read has the sounds it names synthesised before its objects are
// made, several at once, on the loader's worker for a background load. Called once, at the
// engine's start-up.
void synthesizeSoundsWithScenes();

}  // namespace eng
