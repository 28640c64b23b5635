#pragma once
#include "app/options.h"

// Runs the game from its first scene until the player quits (or, with autoplay, until the
// bot has reached its goal or given up). Returns the process exit code.
int runGame(const Options& options);
