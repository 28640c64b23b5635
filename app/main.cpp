#include "engine/core/log.h"

int main() {
  eng::log::info("Asylum");
  return 0;
}
