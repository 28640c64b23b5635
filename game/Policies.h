#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"

// Opens a web page in the player's browser. Only http and https addresses are accepted: the
// address comes from scene content and goes to another program, so anything else is refused
// with an error. False when nothing was opened.
bool openWebPage(const std::string& url);

// Replaces the browser (tests); an empty function restores it.
using WebPageOpener = std::function<bool(const std::string& url)>;
void setWebPageOpener(WebPageOpener opener);

// The intro's second privacy-policy link: tapping its scene object opens the page.
class Policies : public eng::Component {
 public:
  // Tunable: the page this link opens.
  std::string url = "https://asylum-game.example.com/privacy/advertising";

 protected:
  void onTapped() override;

 private:
  void Openurl();
};
