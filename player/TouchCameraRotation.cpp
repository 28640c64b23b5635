/*
 * Turns the player's body and tilts the camera from a dragged finger or a gamepad's right stick.
 * onStart settles which objects to turn, takes the starting tilt from the camera and loads the
 * saved sensitivity. Each frame then handles touches first and the stick second; both add to the
 * same currentVerticalAngle, so the two can be used together. Sideways input goes to the player's
 * yaw and vertical input to the camera's local tilt, which is why walking direction follows the
 * look while the body stays upright.
 */
#include "player/TouchCameraRotation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/registry.h"
#include "game/PlayerOptions.h"

using namespace eng;

ENG_COMPONENT(TouchCameraRotation) {
  t.field("playerTransform", &TouchCameraRotation::playerTransform);
  t.field("cameraTransform", &TouchCameraRotation::cameraTransform);
  t.field("horizontalSensitivity", &TouchCameraRotation::horizontalSensitivity);
  t.field("verticalSensitivity", &TouchCameraRotation::verticalSensitivity);
  t.field("minVerticalAngle", &TouchCameraRotation::minVerticalAngle);
  t.field("maxVerticalAngle", &TouchCameraRotation::maxVerticalAngle);
  t.ordered("minVerticalAngle", "maxVerticalAngle");
  t.field("minSensitivity", &TouchCameraRotation::minSensitivity);
  t.field("touchThreshold", &TouchCameraRotation::touchThreshold);
  t.field("girable", &TouchCameraRotation::girable);
  t.op("SetSensitivity", &TouchCameraRotation::SetSensitivity);
  t.op("ResetCameraPosition", &TouchCameraRotation::ResetCameraPosition);
}

namespace {
// About every five seconds at 60 frames a second, so the log is not flooded.
constexpr int kReportEveryFrames = 300;
}

void TouchCameraRotation::onStart() {
  if (!playerTransform) {
    playerTransform = &object();
    log::info("No se asignó un transform de jugador, usando el transform de este objeto");
  }
  if (!cameraTransform) {
    SceneObject* mainCamera = world().findWithTag("MainCamera");
    if (!mainCamera) {
      log::error("TouchCameraRotation: No se encontró ninguna cámara. Asigna una cámara a este componente.");
      // Nothing to tilt means nothing to do, so the component switches itself off before any
      // setting is read.
      setEnabled(false);
      return;
    }
    cameraTransform = mainCamera;
    log::info("No se asignó una cámara, usando la cámara principal");
  }
  float pitch = cameraTransform->transform().localEulerAngles().x;
  // Angles above 180 are upward tilts: 340 becomes -20. The limits are signed, so an unconverted
  // 340 would be clamped to the lowest view at the first drag.
  if (pitch > 180) pitch -= 360;
  currentVerticalAngle = pitch;
  LoadSavedSensitivity();
  invertLook = options::read(options::kInvertLook);
  log::info(fmt::format("Valores iniciales de sensibilidad - H: {}, V: {}", log::num(horizontalSensitivity),
                        log::num(verticalSensitivity)));
}

// The one place where sensitivities are set from code, so both axes stay equal and the
// minSensitivity floor holds for saved and live values alike.
void TouchCameraRotation::setBoth(float sensitivity) {
  horizontalSensitivity = std::max(sensitivity, minSensitivity);
  verticalSensitivity = std::max(sensitivity, minSensitivity);
}

// Two stored values are involved. The percentage must exist for anything saved to be used, but the
// scaled value decides the speed when it is present; the percentage is converted only when it is
// missing. Each is brought into its own range separately, and a bad value falls back to the
// default instead of leaving the view unable to turn.
void TouchCameraRotation::LoadSavedSensitivity() {
  const Settings& store = Settings::global();
  if (!store.hasKey("MouseSensitivity")) {
    log::info("No se encontró valor guardado de sensibilidad. Usando valor predeterminado (50%).");
    setBoth(10);
    log::info(fmt::format("Sensibilidades predeterminadas (50%) aplicadas - H: {}, V: {}", log::num(horizontalSensitivity),
                          log::num(verticalSensitivity)));
    return;
  }
  float percentage = store.getFloat("MouseSensitivity");
  log::info(fmt::format("Sensibilidad guardada cargada: {}%", log::num(percentage)));
  // Every value the settings' slider can set is kept; only one it cannot produce is put right.
  if (!(percentage >= look_speed::kLowestPercent)) {
    log::warning(fmt::format("Valor porcentual de sensibilidad sospechosamente bajo: {}%. Usando valor predeterminado (50%)",
                             log::num(percentage)));
    percentage = 50;
  } else if (percentage > look_speed::kHighestPercent) {
    log::warning(fmt::format("Valor porcentual de sensibilidad por encima del máximo: {}%. Usando el máximo (100%)",
                             log::num(percentage)));
    percentage = look_speed::kHighestPercent;
  }
  // The factor maps 50% to 10 and 75% to 15, the same scale as the default set above.
  float applied = store.hasKey("ScaledSensitivity") ? store.getFloat("ScaledSensitivity") : percentage * 0.2f;
  // Written as a negated >= so that a NaN, which fails every comparison, also ends up at the
  // default.
  if (!(applied >= look_speed::kLowest)) {
    log::warning(fmt::format("Valor escalado de sensibilidad sospechosamente bajo: {}. Restableciendo al valor predeterminado (10.0)",
                             log::num(applied)));
    applied = 10;
  } else if (applied > look_speed::kHighest) {
    log::warning(fmt::format("Valor escalado de sensibilidad por encima del máximo: {}. Usando el máximo ({})", log::num(applied),
                             log::num(look_speed::kHighest)));
    applied = look_speed::kHighest;
  }
  setBoth(applied);
  log::info(fmt::format("Sensibilidades aplicadas - H: {}, V: {}", log::num(horizontalSensitivity), log::num(verticalSensitivity)));
}

// Changes the running values only. Nothing is written to the settings here, so the caller has to
// save a value that should last.
void TouchCameraRotation::SetSensitivity(float sensitivity) {
  setBoth(sensitivity);
  log::info(fmt::format("TouchCameraRotation: Sensibilidad actualizada a {} (igual para H y V)", log::num(horizontalSensitivity)));
}

void TouchCameraRotation::onFrame() {
  if (world().frame() % kReportEveryFrames == 0)
    log::info(fmt::format("Valores de sensibilidad actuales - H: {}, V: {}", log::num(horizontalSensitivity),
                          log::num(verticalSensitivity)));
  HandleTouchRotation();
  HandleStickRotation();
}

// A controller's right stick turns at a rate, not by a distance: full over, at the default
// sensitivity of 10, is a turn of kStickDegreesPerSecond.
void TouchCameraRotation::HandleStickRotation() {
  const Vec2 stick = world().service<Input>().rightStick();
  const float dt = world().time().delta();
  // A dt of 0 means game time is stopped, and the stick must not turn the view then.
  if (stick == Vec2(0) || !girable || dt <= 0 || !playerTransform || !cameraTransform) return;
  // Degrees per unit of sensitivity for this frame. At sensitivity 10 and a dt of 0.02, a full
  // deflection turns 150 / 10 * 0.02 * 10 = 3 degrees.
  const float rate = kStickDegreesPerSecond / 10 * dt;
  Transform& player = playerTransform->transform();
  // The rotation is rebuilt from yaw alone, so any lean the body had is removed.
  player.setRotation(angleAxis(player.eulerAngles().y + stick.x * horizontalSensitivity * rate, kUp));
  const float up = invertLook ? -stick.y : stick.y;
  // Pushing up lowers the angle, since looking up is negative. The clamped result is what is
  // stored, so pushing on at a limit builds up nothing that would have to be undone when the stick
  // is reversed.
  currentVerticalAngle = std::clamp(currentVerticalAngle - up * verticalSensitivity * rate, minVerticalAngle, maxVerticalAngle);
  cameraTransform->transform().setLocalRotation(angleAxis(currentVerticalAngle, kRight));
}

// Follows one finger at a time. touchId holds the finger that is looking, or -1 when there is
// none; it is claimed on Began, used on Moved and released on Ended or Cancelled.
void TouchCameraRotation::HandleTouchRotation() {
  const InputState& input = world().service<Input>();
  const float lookAreaStart = touchThreshold * input.screenSize().x;
  for (const Touch& touch : input.touches()) {
    const bool isLookFinger = touch.fingerId == touchId;
    // The look finger is let go wherever and whenever it lifts: a finger that ended on the
    // joystick's half, or while looking was off, would otherwise hold the look for ever.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      if (isLookFinger) touchId = -1;
      continue;
    }
    // The mirrored layout keeps the same width for looking. With a threshold of 0.6 on a
    // 1000-pixel screen, the area is right of 600 normally and left of 400 when mirrored.
    const bool inLookArea = lookOnLeft ? touch.position.x < input.screenSize().x - lookAreaStart : touch.position.x > lookAreaStart;
    // Checked after the release above and before the claim below. A finger that went down outside
    // the area, or while girable was off, is never claimed later: it has to be lifted and put down
    // again.
    if (!inLookArea || !girable) continue;
    // A second finger never takes over from the one already looking.
    if (touch.phase == TouchPhase::Began) {
      if (touchId == -1) {
        // The position is stored with the claim so that the first drag is measured from where the
        // finger landed, not from where an earlier one left off.
        touchId = touch.fingerId;
        previousTouchPosition = touch.position;
      }
      continue;
    }
    // 4.4; 4.5 stationary fingers change nothing.
    if (touch.phase == TouchPhase::Moved && isLookFinger) applyDrag(touch);
  }
}

void TouchCameraRotation::applyDrag(const Touch& touch) {
  if (!playerTransform || !cameraTransform) return;
  const InputState& input = world().service<Input>();
  // The turn follows the finger, whatever the frame rate: scaling a frame's drag by the frame's
  // time would turn a drag 300 degrees at 10 frames a second and 12.5 at 240.
  const Vec2 d(input.referencePixels(touch.position.x - previousTouchPosition.x),
               input.referencePixels(touch.position.y - previousTouchPosition.y));
  // Must be updated before the pause check below; otherwise the first drag after a pause would
  // include everything the finger did during it.
  previousTouchPosition = touch.position;
  // No look while the game is paused; the drag made meanwhile is dropped, not saved up.
  if (world().time().timeScale() <= 0) return;
  Transform& player = playerTransform->transform();
  Transform& camera = cameraTransform->transform();
  // Sideways drags have no limit, so the body can turn all the way round.
  const float yaw = player.eulerAngles().y + d.x * horizontalSensitivity * kDegreesPerPixel;
  player.setRotation(angleAxis(yaw, kUp));
  const float up = invertLook ? -d.y : d.y;
  // At sensitivity 10, a drag of 60 reference pixels upward is 10 degrees: from -55 it would reach
  // -65 and is held at the default limit of -60.
  currentVerticalAngle = std::clamp(currentVerticalAngle - up * verticalSensitivity * kDegreesPerPixel,
                                    minVerticalAngle, maxVerticalAngle);
  camera.setLocalRotation(angleAxis(currentVerticalAngle, kRight));
}

// Puts the camera 2 units behind the player and 1.5 above its origin, aimed at a point 1 above it,
// which gives a view tilted down by about 14 degrees. The position has to be set before lookAt,
// which aims from where the camera stands.
void TouchCameraRotation::ResetCameraPosition() {
  if (!playerTransform || !cameraTransform) return;
  Transform& player = playerTransform->transform();
  Transform& camera = cameraTransform->transform();
  camera.setPosition(player.position() + kUp * 1.5f - player.forward() * 2.f);
  camera.lookAt(player.position() + kUp);
}
