#pragma once
#include <string>

// `asylum --export-sounds DIR`: writes every sound of the game as DIR/<name>.wav so that it can
// be listened to outside the game. Returns the process exit code.
int exportSoundsCommand(const std::string& dir);
