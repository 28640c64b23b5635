#include "ui/backdrop/RenderToTextureSetup.h"

#include <algorithm>

#include "engine/render/assets/render_texture.h"
#include "engine/render/components/camera.h"
#include "engine/scene/registry.h"
#include "engine/ui/components/image.h"

using namespace eng;

ENG_COMPONENT(RenderToTextureSetup) {
  t.field("renderCamera", &RenderToTextureSetup::renderCamera);
  t.field("targetImage", &RenderToTextureSetup::targetImage);
  t.field("textureWidth", &RenderToTextureSetup::textureWidth);
  t.field("textureHeight", &RenderToTextureSetup::textureHeight);
}

void RenderToTextureSetup::onStart() {
  // A size the renderer cannot make would leave the view black; keep it to what phones allow.
  const int width = std::clamp(textureWidth, 1, 4096), height = std::clamp(textureHeight, 1, 4096);
  texture_ = std::make_shared<RenderTexture>(width, height, 24, object().name() + "View");
  if (renderCamera) renderCamera->targetTexture = texture_;
  if (targetImage) targetImage->renderTextureId = texture_->id();
}

void RenderToTextureSetup::onDestroy() {
  if (renderCamera && renderCamera->targetTexture == texture_) renderCamera->targetTexture.reset();
  if (targetImage && texture_ && targetImage->renderTextureId == texture_->id()) targetImage->renderTextureId = 0;
}
