#pragma once
#include <string>

#include "engine/core/component.h"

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
