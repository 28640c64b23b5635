#pragma once

namespace eng {

// From now on every scene read builds the navigation mesh of the level maps it names, on the
// loader's worker for a background load. Called once, at the engine's start-up.
void buildNavigationWithScenes();

}  // namespace eng
