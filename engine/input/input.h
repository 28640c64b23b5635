#pragma once
#include "engine/core/service.h"
#include "engine/input/input_state.h"
#include "engine/input/scripted_input.h"

namespace eng {

// The input of the running world. The platform queues what the window system reports; tests
// and the autoplay bot write a script. At the start of each frame both become this frame's
// state (see InputState), and the window's focus and minimising reach the components as app
// focus and pause.
class Input : public Service, public InputState {
 public:
  explicit Input(World& world) : Service(world) {}
  int order() const override { return -100; }  // before everything that reads it

  void queue(const InputEvent& e) { queued_.push_back(e); }
  void queue(const InputEvents& events) { queued_.insert(queued_.end(), events.begin(), events.end()); }
  // Frames are the world's frame count, times its real clock.
  ScriptedInput& script() { return script_; }

  void beginFrame() override;

 private:
  InputEvents queued_;
  ScriptedInput script_;
};

}  // namespace eng
