#pragma once
#include <string>

// Validates a scene file without running it: 0 and a one-line summary when it is sound,
// 1 and one message per fault (file, object, component, field) otherwise.
int checkSceneCommand(const std::string& path);
