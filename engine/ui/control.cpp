#include "engine/ui/control.h"

namespace eng {
namespace {
uint64_t nextSerial = 1;
}

UiControl::UiControl() : serial_(nextSerial++) {}

UiControl::~UiControl() {
  if (element_) element_->setControl(nullptr);
}

bool UiControl::isInteractable() const {
  return interactable && (!element_ || element_->placement().interactable);
}

}  // namespace eng
