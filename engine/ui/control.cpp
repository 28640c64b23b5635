/*
 * Numbers controls and keeps a table of the living ones, so a remembered pointer can be checked
 * without being dereferenced.
 */
#include "engine/ui/control.h"

#include <unordered_map>

namespace eng {
namespace {
uint64_t nextSerial = 1;
std::unordered_map<const UiControl*, uint64_t>& living() {
  static std::unordered_map<const UiControl*, uint64_t> controls;
  return controls;
}
}  // namespace

UiControl::UiControl() : serial_(nextSerial++) { living()[this] = serial_; }

UiControl::~UiControl() {
  living().erase(this);
  if (element_) element_->setControl(nullptr);
}

bool UiControl::exists(const UiControl* control, uint64_t serial) {
  auto it = living().find(control);
  // The address alone is not enough: a new control at a reused address has a different serial.
  return it != living().end() && it->second == serial;
}

bool UiControl::isInteractable() const {
  return interactable && (!element_ || element_->placement().interactable);
}

}  // namespace eng
