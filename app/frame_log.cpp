#include "app/frame_log.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/render/render_service.h"

std::unique_ptr<FrameLog> FrameLog::open(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    fmt::print(stderr, "asylum: the frame log \"{}\" cannot be written\n", path);
    return nullptr;
  }
  auto log = std::unique_ptr<FrameLog>(new FrameLog());
  log->file_.reset(f);
  fmt::print(f, "# seconds frame_ms work_ms draw_calls triangles render_scale scene\n");
  return log;
}

void FrameLog::frameShown(eng::FramePacer::Clock::time_point now, const eng::World& world) {
  using Ms = std::chrono::duration<double, std::milli>;
  if (!shown_ && began_ == eng::FramePacer::Clock::time_point{}) began_ = now;
  // The first frame after a stand-still has no frame before it to be measured from.
  const double frame = shown_ ? Ms(now - lastShown_).count() : 0;
  const auto* render = world.findService<eng::RenderService>();
  const eng::FrameStats none;
  const eng::FrameStats& stats = render ? render->lastFrame() : none;
  fmt::print(file_.get(), "{:.4f} {:.2f} {:.2f} {} {} {:.3f} {}\n", std::chrono::duration<double>(now - began_).count(), frame,
             Ms(now - workBegan_).count(), stats.drawCalls, stats.triangles, render ? render->renderScale : 1.f, world.sceneName());
  // Each line reaches the file at once: the game may be stopped by a signal at any time.
  std::fflush(file_.get());
  lastShown_ = now;
  shown_ = true;
}
