#include <cstdlib>
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/platform/sdl_events.h"

namespace eng {

namespace {
constexpr const char* kNoVSync = "Vertical sync is not available: ";
constexpr const char* kLimiterHolds = "; the frame limiter holds the frame rate instead";
}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // The order matters: the context goes before its window, and the video subsystem last. Either
  // handle may still be null when opening failed. An Impl is made only after the subsystem
  // started, so the quit here matches that one start.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Vec2 drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
  }
  // Window coordinates to drawable pixels (they differ on high-density screens).
  Vec2 scale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Vec2 d = drawable();
    // A 1280-wide window with 2560 drawable pixels gives 2. A side of zero gives 1, which avoids
    // dividing by zero.
    return {w > 0 ? d.x / w : 1.f, h > 0 ? d.y / h : 1.f};
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowOptions& o, WindowFailure* failure) {
  if (failure) *failure = WindowFailure::None;
  if (o.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches stay touches and the mouse stays a mouse; the input module decides what a
  // click means.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("No video: ") + SDL_GetError());
    if (failure) *failure = WindowFailure::NoDisplay;
    return nullptr;
  }
  // Without controllers the game is played by touch, mouse and keys as before.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::warning(std::string("No game controllers: ") + SDL_GetError());
  auto impl = std::make_unique<Impl>();
  const char* gles = std::getenv("ASYLUM_GLES");
  const bool askedEs = o.gles || (gles && std::string(gles) == "1");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.headless) flags |= SDL_WINDOW_HIDDEN;
  else flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen && !o.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The kind of context is fixed when the window is made (GLX or EGL underneath), so each try
  // makes its own window.
  auto tryContext = [&](bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(o.width, 1), std::max(o.height, 1), flags);
    if (!impl->window) return std::string("no window: ") + SDL_GetError();
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context) return std::string();
    const std::string why = std::string(es ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(impl->window);
    impl->window = nullptr;
    return why;
  };
  bool es = askedEs;
  std::string why = tryContext(es);
  // Many phones and some desktop drivers give no desktop OpenGL 3.3 but do give OpenGL ES 3.
  if (!why.empty() && !es) {
    log::warning(why + "; trying OpenGL ES 3.0");
    es = true;
    why = tryContext(es);
  }
  if (!why.empty()) {
    log::error("No window could be opened: " + why);
    if (failure) *failure = WindowFailure::NoContext;
    return nullptr;
  }
  log::info(std::string(es ? "OpenGL ES: " : "Desktop OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (o.headless ? " (headless)" : ""));
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                 renderer.find("swrast") != std::string::npos;
  w->headless_ = o.headless;
  w->fullscreen_ = o.fullscreen && !o.headless;
  w->setVSyncCount(o.vSyncCount);
  return w;
}

float Window::dpi() const {
  if (headless_) return 0;
  float diagonal = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl_->window), &diagonal, nullptr, nullptr) != 0) return 0;
  // The display counts window units; on a high-density screen a unit is several drawable pixels.
  return diagonal * impl_->scale().y;
}

int Window::width() const { return static_cast<int>(impl_->drawable().x); }
int Window::height() const { return static_cast<int>(impl_->drawable().y); }

void Window::setFullscreen(bool on) {
  if (headless_ || on == fullscreen_) return;
  // The flag changes only when SDL succeeds, so a failed switch can be tried again instead of
  // being skipped as already done.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  else log::warning(std::string("Fullscreen cannot be changed: ") + SDL_GetError());
}

void Window::setSize(int w, int h) { SDL_SetWindowSize(impl_->window, std::max(w, 1), std::max(h, 1)); }

bool Window::setVSyncCount(int count) {
  count = std::clamp(count, 0, 4);
  // The driver is asked once per wish: the loop repeats the wish every frame.
  if (count == requestedVSync_) return vSync_ == count;
  requestedVSync_ = count;
  // The offscreen driver has no screen to wait for: it takes the wish and never waits. That is
  // how it is meant to be, so it is said without a warning.
  if (headless_) {
    vSync_ = 0;
    if (count > 0) log::info(std::string(kNoVSync) + "the offscreen driver has no screen to wait for" + kLimiterHolds);
    return count == 0;
  }
  if (SDL_GL_SetSwapInterval(count) != 0) {
    if (count > 0) log::warning(std::string(kNoVSync) + SDL_GetError() + kLimiterHolds);
    vSync_ = 0;
    return false;
  }
  vSync_ = count;
  return true;
}

void Window::pollEvents(InputEvents& out) {
  SDL_Event e;
  Vec2 scale = impl_->scale(), drawable = impl_->drawable();
  while (SDL_PollEvent(&e)) {
    // Touches after a resize land on the new size, as the resize itself does.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      scale = impl_->scale();
      drawable = impl_->drawable();
    }
    if (auto ev = translateEvent(e, scale, drawable)) out.push_back(*ev);
  }
}

void Window::swap() { SDL_GL_SwapWindow(impl_->window); }

}  // namespace eng
