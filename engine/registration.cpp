// What the engine sets up before the first scene is read: its own component types, from each
// module's list, the finders through which scene files name assets, and the navigation mesh
// built and the sounds synthesised with every scene.
#include "engine/anim/animator.h"
#include "engine/anim/clip_file.h"
#include "engine/audio/scene_sounds.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/assets.h"
#include "engine/nav/scene_navigation.h"
#include "engine/render/assets/material.h"
#include "engine/render/assets/mesh.h"
#include "engine/render/assets/render_assets.h"
#include "engine/scene/registry.h"

namespace eng {

#define ENG_REGISTER(Type) void engRegister_##Type(Registry&);
#include "engine/component_lists.inc"
#undef ENG_REGISTER

void registerEngine(Registry& registry) {
#define ENG_REGISTER(Type) engRegister_##Type(registry);
#include "engine/component_lists.inc"
#undef ENG_REGISTER

  Assets<AudioClip>::finder() = findClip;
  Assets<AnimationClip>::finder() = [](std::string_view name) { return clips::find(name); };
  Assets<AnimatorController>::finder() = [](std::string_view name) { return AnimatorController::load(name); };
  Assets<Mesh>::finder() = [](std::string_view n) { return RenderAssets::global().findMesh(n); };
  Assets<Material>::finder() = [](std::string_view n) { return RenderAssets::global().findMaterial(n); };
  Assets<Model>::finder() = [](std::string_view n) { return RenderAssets::global().findModel(n); };
  Assets<Texture2D>::finder() = [](std::string_view n) { return RenderAssets::global().texture(n); };
  buildNavigationWithScenes();
  synthesizeSoundsWithScenes();
}

}  // namespace eng
