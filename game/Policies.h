#pragma once
#include <string>

#include "engine/core/component.h"

// The intro's terms-of-use link: tapping its scene object opens the page, a web address or one of
// the game's own pages under the content folder.
class Policies : public eng::Component {
 public:
  // Tunable: the page this link opens.
  std::string url = "pages/terms.html";

 protected:
  void onTapped() override;

 private:
  void Openurl();
};
