#pragma once

// Registers every component type a scene can name (the engine's and each game folder's list) and
// the engine's asset finders.
// Call it before the first scene is read; a second call does nothing. A type named twice stops
// the program here, with a message naming it.
void registerComponents();
