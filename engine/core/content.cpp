/*
 * Joins paths onto the content root, which is looked up on each call; an empty ASYLUM_CONTENT
 * counts as unset.
 */
#include "engine/core/content.h"

#include <cstdlib>

namespace eng {

std::string contentDir() {
  if (const char* dir = std::getenv("ASYLUM_CONTENT"); dir && *dir) return dir;
  return ASYLUM_CONTENT_DIR;
}

std::string contentPath(std::string_view relative) { return contentDir() + "/" + std::string(relative); }

}  // namespace eng
