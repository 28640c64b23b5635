/*
 * Shows one card at a time and holds the game clock and audio meanwhile. A non-empty closed_ is
 * the sole mark that a card is up. present() sets it and takes the hold; Close() undoes both.
 */
#include "game/HouseAdCard.h"

#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/text.h"

using namespace eng;

void HouseAdCard::Card::describe(RecordBuilder<Card>& r) {
  r.field("title", &Card::title).notEmpty();
  r.field("text", &Card::text);
}

ENG_COMPONENT(HouseAdCard) {
  t.field("cards", &HouseAdCard::cards);
  t.field("panel", &HouseAdCard::panel);
  t.field("titleText", &HouseAdCard::titleText);
  t.field("bodyText", &HouseAdCard::bodyText);
  t.op("Close", &HouseAdCard::Close);
}

HouseAdCard* HouseAdCard::find(World& world) {
  SceneObject* o = world.find("HouseAd");
  return o ? o->getComponent<HouseAdCard>() : nullptr;
}

void HouseAdCard::onStart() {
  // A card presented before this start-up ran stays visible.
  if (!panel) log::error("HouseAdCard: no panel to show the cards on; house ads stay off");
  else if (!closed_) panel->setActive(false);
}

bool HouseAdCard::present(int cardIndex, std::function<void()> closed) {
  if (showing() || !panel || cards.empty()) return false;
  // Indices wrap: 5 with three cards gives card 2. The check for no cards above keeps the divisor
  // from being zero.
  const Card& card = cards[static_cast<size_t>(cardIndex) % cards.size()];
  if (titleText) titleText->setKey(card.title);
  if (bodyText) bodyText->setKey(card.text);
  // An empty callback is replaced by one that does nothing, or showing() would report no card.
  closed_ = closed ? std::move(closed) : [] {};
  panel->setActive(true);
  hold(true);
  return true;
}

void HouseAdCard::Close() {
  if (!showing()) return;
  if (panel) panel->setActive(false);
  hold(false);
  // Cleared first: what it runs may put the next card up.
  std::function<void()> closed = std::move(closed_);
  closed_ = nullptr;
  closed();
}

void HouseAdCard::onDestroy() {
  // Otherwise the clock and the sound would stay held with no card left to close.
  if (showing()) hold(false);
}

void HouseAdCard::hold(bool held) {
  world().holdGameClock(held);
  world().service<AudioService>().hold(held);
}
