#include "engine/core/file_read.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string& error, std::size_t maxBytes) {
  // Opened without blocking, so that a pipe with no writer cannot hold the game; what it is, is
  // asked of the open file itself, so that it cannot be swapped between the look and the read.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) {
    error = fmt::format("{}: cannot be opened ({})", path, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = fmt::format("{}: cannot be read ({})", path, std::strerror(errno));
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) {
    error = path + ": is a folder, not a file";
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": is not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    error = fmt::format("{}: larger than the game reads ({} MB)", path, maxBytes >> 20);
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = fmt::format("{}: cannot be read ({})", path, std::strerror(errno));
      return std::nullopt;
    }
    if (n == 0) break;  // shortened while we read: what is there is what we have
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

bool isMissingFileError(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace eng
