#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Text;
class World;
template <class R>
class RecordBuilder;
}  // namespace eng

// The game's own full-screen ad: a card about the asylum, drawn by our interface over the
// whole screen, with its close button shown from the start. While it is up no game time
// passes and all sound stands still; the time scale is left alone.
class HouseAdCard : public eng::Component {
 public:
  struct Card {
    std::string title;
    std::string text;
    static void describe(eng::RecordBuilder<Card>& r);
  };

  // The card of the running game: the object "HouseAd", which outlives the scenes with the ad
  // manager. None when the game has no house ads.
  static HouseAdCard* find(eng::World& world);

  // Tunable.
  std::vector<Card> cards;
  eng::Ref<eng::SceneObject> panel;  // shown while a card is up
  eng::Ref<eng::Text> titleText;
  eng::Ref<eng::Text> bodyText;

  // Puts the card up; `closed` runs once, when the player closes it. False when no card can
  // be shown now (none set, or one is already up).
  bool present(int cardIndex, std::function<void()> closed);
  bool showing() const { return static_cast<bool>(closed_); }
  int cardCount() const { return static_cast<int>(cards.size()); }

  // Bound to the close button.
  void Close();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  void hold(bool held);
  std::function<void()> closed_;
};
