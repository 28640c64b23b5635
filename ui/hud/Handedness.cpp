/*
 * Switches the HUD between sides from one player option, on start and again on each ComfortChanged
 * call.
 */
#include "ui/hud/Handedness.h"

#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/rect_transform.h"
#include "game/PlayerControls.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(Handedness) { t.field("mirrored", &Handedness::mirrored); }

namespace {

// The same rectangle on the other side: anchors, pivot and offset all reflected across the middle.
void mirror(RectTransform& r) {
  // Both are read first, as each new anchor needs the other's old value: 0 to 0.4 becomes 0.6 to
  // 1.
  const float min = r.anchorMin.x, max = r.anchorMax.x;
  r.anchorMin.x = 1 - max;
  r.anchorMax.x = 1 - min;
  r.pivot.x = 1 - r.pivot.x;
  r.anchoredPosition.x = -r.anchoredPosition.x;
}

}  // namespace

void Handedness::onStart() { ComfortChanged(); }

void Handedness::ComfortChanged() {
  const bool left = options::read(options::kLeftHanded);
  for (PlayerLook* look : world().findComponents<PlayerLook>(true)) look->lookOnLeft = left;
  // Mirroring twice undoes itself, so it runs only when the side really changes.
  if (left == mirroredNow_) return;
  for (const Ref<RectTransform>& r : mirrored)
    if (r) mirror(*r);
  mirroredNow_ = left;
}
