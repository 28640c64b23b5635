#include "ui/backdrop/RenderToTextureSetup.h"

#include <algorithm>
#include <cmath>

#include "engine/render/assets/render_texture.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"

using namespace eng;

ENG_COMPONENT(RenderToTextureSetup) {
  t.field("renderCamera", &RenderToTextureSetup::renderCamera);
  t.field("targetImage", &RenderToTextureSetup::targetImage);
  t.field("textureWidth", &RenderToTextureSetup::textureWidth);
  t.field("textureHeight", &RenderToTextureSetup::textureHeight);
  t.field("fitShownSize", &RenderToTextureSetup::fitShownSize);
}

void RenderToTextureSetup::use(int width, int height) {
  // A size the renderer cannot make would leave the view black; keep it to what phones allow.
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  if (texture_ && texture_->width() == width && texture_->height() == height) return;
  const std::shared_ptr<RenderTexture> old = std::move(texture_);
  texture_ = std::make_shared<RenderTexture>(width, height, 24, object().name() + "View");
  // A camera or an image pointed elsewhere since is left as it is.
  if (renderCamera && (!old || renderCamera->targetTexture == old)) renderCamera->targetTexture = texture_;
  if (targetImage && (!old || targetImage->renderTextureId == old->id())) targetImage->renderTextureId = texture_->id();
}

void RenderToTextureSetup::onStart() { use(textureWidth, textureHeight); }

void RenderToTextureSetup::onAfterFrame() {
  if (!fitShownSize || !targetImage || !texture_) return;
  // The image's own size in screen pixels; a zoom it is animated by does not count, or the
  // texture would be made again every frame of the animation.
  const UiElement* element = elementOf(targetImage->object());
  if (!element) return;
  const float pixels = element->canvasScale();
  const int width = static_cast<int>(std::lround(element->width() * pixels)), height = static_cast<int>(std::lround(element->height() * pixels));
  if (width > 0 && height > 0) use(width, height);
}

void RenderToTextureSetup::onDestroy() {
  if (renderCamera && renderCamera->targetTexture == texture_) renderCamera->targetTexture.reset();
  if (targetImage && texture_ && targetImage->renderTextureId == texture_->id()) targetImage->renderTextureId = 0;
}
