#pragma once
#include <string>

namespace eng {

// The locale the system asks texts in ("es_ES.UTF-8", "es-MX"): LC_ALL, then LC_MESSAGES, then
// LANG, the first that is set and not empty (their POSIX order); where none is (a phone), the
// first of the device's preferred languages. Empty when nothing says.
std::string systemLocale();

}  // namespace eng
