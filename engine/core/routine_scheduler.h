#pragma once
#include <coroutine>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/timer_wheel.h"

namespace eng {

class Time;

// Owns every started routine of a world and wakes them. Waits sit in queues by kind (a list
// for frame waits, timer wheels for game and real seconds), so a frame only touches the
// routines that are due. Nodes and queues are reused, so resuming allocates nothing.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Component* owner, Routine routine, std::string name = {});
  void stop(RoutineHandle handle);
  void stopAll(const Component* owner);
  bool running(RoutineHandle handle) const;
  size_t runningCount() const { return live_; }
  const Time& time() const { return time_; }
  // The name of the routine being resumed right now, for logs.
  const std::string* currentName() const;

  // Frame phases.
  void resumeDue();        // frame waits, game and real seconds, conditions
  void resumeEndOfFrame();

  // Used by the waits.
  void waitNextFrame(uint32_t node, std::coroutine_handle<> h);
  void waitEndOfFrame(uint32_t node, std::coroutine_handle<> h);
  void waitGame(uint32_t node, std::coroutine_handle<> h, double seconds);
  void waitReal(uint32_t node, std::coroutine_handle<> h, double seconds);
  void waitUntil(uint32_t node, std::coroutine_handle<> h, bool (*test)(void*), void* context);
  void waitRoutine(uint32_t node, std::coroutine_handle<> h, RoutineHandle target);

 private:
  struct Ticket {
    uint32_t node, wait;
  };
  struct Condition {
    Ticket ticket;
    bool (*test)(void*);
    void* context;
  };
  struct Node {
    Routine::Handle top;
    std::coroutine_handle<> resumePoint;
    Component* owner = nullptr;
    uint32_t generation = 1;
    uint32_t wait = 0;      // bumps with every wait; a queued ticket of an older wait is stale
    int depth = 0;          // how many resumes of this routine are on the stack
    bool stopRequested = false;
    std::vector<Ticket> waiters;  // routines waiting for this one to end
    std::string name;
  };

  Ticket suspend(uint32_t node, std::coroutine_handle<> h);
  void resume(Ticket t);
  void finish(uint32_t node, bool completed);
  void resumeTimed(TimerWheel<Ticket>& waits, double now);

  const Time& time_;
  std::vector<Node> nodes_{1};  // node 0 is never used
  std::vector<uint32_t> free_;
  size_t live_ = 0;
  std::vector<Ticket> nextFrame_, nextFrameRunning_;
  std::vector<Ticket> endOfFrame_, endOfFrameRunning_;
  TimerWheel<Ticket> game_, real_;
  std::vector<Condition> conditions_, conditionsRunning_;
  std::vector<uint32_t> current_;  // stack of nodes being resumed
};

}  // namespace eng
