// The CPU's share of skinning every character on screen at once: the doctor, the hammer patient,
// the specter, the melee patient and two spiders, each playing a clip. A frame of skinning is each
// renderer's bones worked out from where its joints stand (the bending itself is the GPU's); the
// clips that move the joints are measured apart, as the animation they are. Target: 0.05 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/assets/render_assets.h"
#include "engine/render/components/skinned_mesh_renderer.h"

using namespace eng;

namespace {

struct Cast {
  World world;
  std::vector<SkinnedMeshRenderer*> renderers;
  std::vector<Animation*> animations;

  Cast() {
    log::setEnabled(false);
    const std::pair<const char*, const char*> who[] = {{"doctor", "doctor/walk"},   {"celder", "celder/attack"},
                                                       {"espectra", "espectra/Espectra_Grito"}, {"loiks", "loiks/Loiks_Atack"},
                                                       {"spider", "spider/spider_walk"}, {"spider", "spider/spider_jump"}};
    float x = 0;
    for (auto [model, clip] : who) {
      SceneObject& o = world.createObject(model);
      o.transform().setPosition({x += 1.5f, 0, 2});
      o.setActive(false);
      auto& r = o.addComponent<SkinnedMeshRenderer>();
      r.model = RenderAssets::global().findModel(model);
      auto& a = o.addComponent<Animation>();
      a.addClip(clips::find(clip));
      o.setActive(true);
      a.play(clips::find(clip)->name());
      renderers.push_back(&r);
      animations.push_back(&a);
    }
    world.advance(0.5, 60);
  }
};

void BM_SkinningAllCharacters(benchmark::State& state) {
  Cast cast;
  int bones = 0;
  for (SkinnedMeshRenderer* r : cast.renderers) bones += static_cast<int>(r->bones().size());
  for (auto _ : state) {
    for (SkinnedMeshRenderer* r : cast.renderers) r->updateBones();
    benchmark::DoNotOptimize(cast.renderers.front()->bones().data());
  }
  state.counters["characters"] = static_cast<double>(cast.renderers.size());
  state.counters["bones"] = bones;
}
BENCHMARK(BM_SkinningAllCharacters)->Unit(benchmark::kMicrosecond);

void BM_ClipsOfAllCharacters(benchmark::State& state) {
  Cast cast;
  for (auto _ : state)
    for (Animation* a : cast.animations) a->animate(1.f / 60);
}
BENCHMARK(BM_ClipsOfAllCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
