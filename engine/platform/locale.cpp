/*
 * Takes the locale from the environment, or else from SDL's first preferred language.
 */
#include "engine/platform/locale.h"

#include <SDL.h>

#include <cstdlib>

namespace eng {

std::string systemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  std::string found;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      found = locales[0].language;
      // The country may be null: "es" stays alone, while "es" with "MX" gives "es_MX".
      if (locales[0].country) found += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
  }
  return found;
}

}  // namespace eng
