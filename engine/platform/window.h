#pragma once
#include <memory>
#include <string>

#include "engine/input/input_event.h"

namespace eng {

struct WindowOptions {
  std::string title = "Asylum";
  int width = 1280, height = 720;
  bool fullscreen = false;
  // No display needed: SDL's offscreen driver still gives a real GL context (through EGL),
  // so frames can be drawn and read back for screenshots.
  bool headless = false;
  int vSyncCount = 1;
  // Only an OpenGL ES 3.0 context (what phones and browsers have), without trying desktop
  // OpenGL 3.3 core first; the renderer runs the same on both. The ASYLUM_GLES environment variable set to 1
  // asks for it too.
  bool gles = false;
};

// Why a window did not open: no video driver at all (no display to open one on), or a display
// that gave no window or no GL context of either kind.
enum class WindowFailure { None, NoDisplay, NoContext };

// The game's window and its OpenGL 3.3 core or OpenGL ES 3.0 context. Only the platform layer
// sees SDL.
class Window {
 public:
  // Desktop OpenGL 3.3 core first, then OpenGL ES 3.0 when the driver gives no 3.3 (or ES alone
  // when asked); the log says which. Null, with the reason in the log and in `failure`, when
  // there is no video driver or no context of either kind.
  static std::unique_ptr<Window> open(const WindowOptions& options, WindowFailure* failure = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable size in pixels, which input positions are scaled to.
  int width() const;
  int height() const;
  // Pixels of the drawable per inch, as the display reports its size; 0 when it cannot tell
  // (the offscreen driver, some X servers).
  float dpi() const;
  bool headless() const { return headless_; }
  // The GL context is drawn by the CPU (Mesa's llvmpipe and the like), not by a graphics card.
  bool softwareRendering() const { return software_; }
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  void setSize(int width, int height);
  // 0 off, 1 every refresh, 2 every other; false when the driver will not do it, which is
  // reported once per count asked for.
  bool setVSyncCount(int count);
  int vSyncCount() const { return vSync_; }

  // Appends what the window system reported since the last call, as input events.
  void pollEvents(InputEvents& out);
  void swap();

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  bool software_ = false;
  bool headless_ = false;
  bool fullscreen_ = false;
  int vSync_ = 0;
  int requestedVSync_ = -1;
};

}  // namespace eng
