/*
 * Turns each tap that misses the interface into a physics ray from the main camera, at most
 * maxDistance long.
 */
#include "engine/render/taps.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/components/camera.h"
#include "engine/ui/ui_service.h"

namespace eng {

void Taps::beginFrame() {
  const Input& input = world().service<Input>();
  const UiService* ui = world().findService<UiService>();
  for (const Touch& t : input.touches()) {
    if (!input.isTap(t)) continue;
    // Without a UiService, no tap counts as landing on the interface.
    if (ui && ui->onInterface(t)) continue;
    Camera* camera = Camera::main(world());
    if (!camera) return;
    const CameraRay r = camera->screenPointToRay(t.position);
    Physics::tap(world(), Ray{r.origin, r.direction}, maxDistance);
  }
}

}  // namespace eng
