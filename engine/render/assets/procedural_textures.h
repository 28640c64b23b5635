#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/texture.h"

namespace eng {

// The asylum's surfaces, made at load from noise rather than shipped as images. Each tiles
// seamlessly (except the cookie and the particle dot, which are clamped at their edges).

// Worn chequered floor tiles, four by four, with dark grout, grime and stains.
std::shared_ptr<Texture2D> makeTilesTexture(int size = 256, uint32_t seed = 1);
// Institutional green-grey wall plaster with water stains and peeling patches.
std::shared_ptr<Texture2D> makePlasterTexture(int size = 512, uint32_t seed = 2);
// Brushed steel eaten by rust.
std::shared_ptr<Texture2D> makeRustedMetalTexture(int size = 256, uint32_t seed = 3);
// Four vertical planks of old varnished wood.
std::shared_ptr<Texture2D> makeWoodTexture(int size = 256, uint32_t seed = 4);
// Stained, speckled concrete.
std::shared_ptr<Texture2D> makeConcreteTexture(int size = 256, uint32_t seed = 5);
// A cheap flashlight's beam: a hot centre, the reflector's ring, smudges on the lens.
std::shared_ptr<Texture2D> makeFlashlightCookie(int size = 128, uint32_t seed = 6);
// A ragged splash, opaque inside and clear around, for dried blood and puddles.
std::shared_ptr<Texture2D> makeStainTexture(int size = 128, uint32_t seed = 7);
// A soft round spot for particles.
std::shared_ptr<Texture2D> makeParticleDotTexture(int size = 64);

// A beam's light along its length: nothing at the lens, gathering over its first fifth,
// fading to nothing at its end (v from 0 to 1; u, around the beam, does not change it).
std::shared_ptr<Texture2D> makeBeamTexture(int size = 64);

// By the names materials use: "tiles", "plaster", "rusted_metal", "wood", "concrete",
// "flashlight_cookie", "stain", "particle", "beam", the labelled papers (labelled_textures.h)
// and the icons (icon_textures.h). Null for any other name.
std::shared_ptr<Texture2D> makeProceduralTexture(std::string_view name);

}  // namespace eng
