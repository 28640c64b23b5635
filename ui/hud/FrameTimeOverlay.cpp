#include "ui/hud/FrameTimeOverlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/render_service.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/canvas.h"
#include "engine/ui/components/rect_transform.h"
#include "engine/ui/components/text.h"

using namespace eng;

ENG_COMPONENT(FrameTimeOverlay) {}

void FrameTimeOverlay::onStart() {
  // Its own canvas above everything, so that it shows over any scene and any menu.
  auto& canvas = object().addComponent<Canvas>();
  canvas.sortOrder = 1000;
  SceneObject& box = world().createObject("FrameTime", &transform());
  auto& rect = rectTransformOf(box);
  rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(1, 1);
  rect.anchoredPosition = Vec2(-12, -12);
  rect.sizeDelta = Vec2(560, 160);
  auto& text = box.addComponent<Text>();
  text.fontSize = 24;
  text.horizontalAlignment = UiHAlign::Right;
  text.color = Color(0.6f, 1, 0.6f, 0.9f);
  text.raycastTarget = false;
  label_ = &text;
}

void FrameTimeOverlay::onFrame() {
  // The frame's time, and the simulation the frame before spent (this one's is not over yet).
  const double frame = world().time().unscaledDelta();
  if (frame <= 0) return;  // a frame of no time (the game held in the background) is no frame
  const RenderService* render = world().findService<RenderService>();
  spanSeconds_ += frame;
  worstSeconds_ = std::max(worstSeconds_, frame);
  simulationSeconds_ += render ? render->lastSimulationSeconds() : 0;
  ++frames_;
  if (spanSeconds_ < kWindow - 1e-9) return;

  const double mean = spanSeconds_ / frames_;
  const FrameStats none;
  const FrameStats& stats = render ? render->lastFrame() : none;
  reading_ = fmt::format(
      "{:.1f} ms ({:.0f} fps), worst {:.1f} ms\n{} draw calls, {} triangles\nsimulation {:.0f}% of the frame\n3D view at {:.0f}% of "
      "the screen's size",
      mean * 1000, frames_ / spanSeconds_, worstSeconds_ * 1000, stats.drawCalls, stats.triangles, 100 * simulationSeconds_ / spanSeconds_,
      100 * (render ? render->renderScale : 1.f));
  if (label_) label_->text = reading_;
  spanSeconds_ = worstSeconds_ = simulationSeconds_ = 0;
  frames_ = 0;
}
