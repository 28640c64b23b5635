/*
 * Keeps the frame settings and hands pages to the system's browser. openUrl takes an address that
 * passes isSafeWebAddress as it is, and otherwise tries it as a page name through
 * contentPageAddress, whose empty result means refusal. What passes goes to the installed opener,
 * or to spawnBrowser when none is set. The settings and the opener are plain globals without a
 * lock.
 */
#include "engine/platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/content.h"
#include "engine/core/log.h"

extern char** environ;

namespace eng::application {
namespace {

int gTargetFrameRate = -1;
int gVSyncCount = 1;

UrlOpener& opener() {
  static UrlOpener o;
  return o;
}

bool spawnBrowser(std::string_view url) {
  const std::vector<std::string> command = browserCommand(url);
  // These pointers borrow from command, which must stay unchanged until the spawn returns; the
  // null pointer marks the end of the list.
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    log::error("The browser cannot be started (" + command[0] + ")");
    return false;
  }
  // Reap it when it ends so that no zombie is left behind; the game does not wait.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // True means the process started, not that the page opened.
  return true;
}

}  // namespace

int targetFrameRate() { return gTargetFrameRate; }
void setTargetFrameRate(int fps) { gTargetFrameRate = fps <= 0 ? -1 : fps; }
int vSyncCount() { return gVSyncCount; }
// Clamped to 0..4: 7 is kept as 4.
void setVSyncCount(int count) { gVSyncCount = count < 0 ? 0 : count > 4 ? 4 : count; }

bool isSafeWebAddress(std::string_view url) {
  if (url.size() > 2048) return false;
  if (!(url.starts_with("https://") || url.starts_with("http://"))) return false;
  const size_t host = url.find("://") + 3;
  if (host >= url.size()) return false;
  // The cast keeps UTF-8 bytes above 0x7f from turning negative where char is signed and being
  // refused as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string contentPageAddress(std::string_view page) {
  namespace fs = std::filesystem;
  if (page.empty() || page.size() > 256 || page.find("://") != std::string_view::npos) return {};
  for (char c : page)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return {};
  const fs::path relative(page);
  if (relative.is_absolute() || relative.extension() != ".html") return {};
  std::error_code error;
  const fs::path root = fs::weakly_canonical(contentDir(), error);
  const fs::path file = fs::weakly_canonical(root / relative, error);
  if (error || !fs::is_regular_file(file, error)) return {};
  // Nothing outside the content folder, by ".." or by a link.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // Compared folder by folder, so with root /a/content the file /a/content2/x.html stops at
  // content2 and is refused.
  if (rootEnd != root.end()) return {};
  std::string address = "file://";
  for (unsigned char c : file.string()) {
    // The root may hold a space, written as %20; é in UTF-8 becomes %C3%A9.
    if (std::isalnum(c) || std::strchr("/-._~", c))
      address += static_cast<char>(c);
    else
      address += fmt::format("%{:02X}", c);
  }
  return address;
}

std::vector<std::string> browserCommand(std::string_view url) { return {"xdg-open", std::string(url)}; }

bool openUrl(std::string_view url) {
  std::string address(url);
  if (!isSafeWebAddress(url)) {
    address = contentPageAddress(url);
    if (address.empty()) {
      log::warning("Not a web address that can be opened: \"" + std::string(url.substr(0, 200)) + "\"");
      return false;
    }
  }
  log::info("Opening " + address);
  return opener() ? opener()(address) : spawnBrowser(address);
}

void setUrlOpener(UrlOpener o) { opener() = std::move(o); }


}  // namespace eng::application
