#pragma once

namespace eng {

// Settings that reach everything under an element: a fade, whether its controls respond, and
// whether it catches pointers at all.
struct UiCanvasGroup {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace eng
