#include "game/Policies.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/scene/registry.h"

extern char** environ;

using namespace eng;

ENG_COMPONENT(Policies) { t.field("url", &Policies::url); }

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool acceptableAddress(const std::string& url) {
  if (!startsWith(url, "https://") && !startsWith(url, "http://")) return false;
  const auto host = url.find("://") + 3;
  if (host >= url.size()) return false;
  // Spaces and control characters have no place in an address and could confuse the opener.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// The desktop's opener, started directly with the address as its only argument: no shell ever
// sees the address.
bool launchBrowser(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int failure = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (failure != 0) {
    log::error(fmt::format("No se pudo abrir el navegador: {}", std::strerror(failure)));
    return false;
  }
  // The opener hands the page to the browser and exits; reap it so it leaves no zombie behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

WebPageOpener& opener() {
  static WebPageOpener current;
  return current;
}

}  // namespace

bool openWebPage(const std::string& url) {
  if (!acceptableAddress(url)) {
    log::error(fmt::format("Dirección web no válida, no se abre: \"{}\"", url));
    return false;
  }
  return opener() ? opener()(url) : launchBrowser(url);
}

void setWebPageOpener(WebPageOpener o) { opener() = std::move(o); }

void Policies::onTapped() {
  Openurl();
  log::info("pressed");
}

void Policies::Openurl() { openWebPage(url); }
