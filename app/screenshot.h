#pragma once
#include "app/options.h"

// Plays the scene headless (SDL's offscreen driver) on the simulated clock for the given
// seconds, or with autoplay until the bot is done, then draws that frame and writes it as a
// PNG. Returns the process exit code: 0 written, 1 no GL context, no scene or no file.
int screenshotCommand(const Options& options);
