#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace eng {

// Larger than anything the game ships (a level's scene is well under a megabyte, a model a few):
// a file past it is damaged or not ours, and reading it would only spend the player's memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

// The whole of a file the game reads, refused at once when it is not a plain file: a folder, a
// pipe that would block the game for ever, a device that never ends. Every loader of content
// and of the player's own files reads through here, so each refusal names the file the same way.
// On failure `error` says "<path>: <why>" and nothing is returned.
std::optional<std::string> readWholeFile(const std::string& path, std::string& error,
                                         std::size_t maxBytes = kMaxReadBytes);

// Whether `readWholeFile` failed because there is no such file at all (rather than a damaged or
// unreadable one): the callers that fall back quietly on a missing file, and loudly on a bad one.
bool isMissingFileError(const std::string& path);

}  // namespace eng
