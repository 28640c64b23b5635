#pragma once
#include <memory>

#include "engine/core/component.h"

namespace eng {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace eng

// Puts a 3D view inside the menu: the camera draws into a texture of its own, which a raw image
// of the interface shows.
class RenderToTextureSetup : public eng::Component {
 public:
  // Tunable.
  eng::Ref<eng::Camera> renderCamera;
  eng::Ref<eng::RawImage> targetImage;
  int textureWidth = 512;
  int textureHeight = 512;
  // The texture takes the size its image is shown at on the screen, made again when that
  // changes, instead of textureWidth x textureHeight: every pixel drawn is a pixel seen.
  bool fitShownSize = false;

  const eng::RenderTexture* texture() const { return texture_.get(); }

 protected:
  void onStart() override;
  void onAfterFrame() override;
  void onDestroy() override;

 private:
  void use(int width, int height);
  std::shared_ptr<eng::RenderTexture> texture_;
};
