/*
 * Runs coroutine routines frame by frame. A started routine owns a node, and a wait turns that
 * node and the suspended coroutine into a ticket kept in a queue, a timer wheel, the condition
 * list or another routine's waiters. resumeDue and resumeEndOfFrame pass tickets to resume, which
 * ignores stale ones, and finish frees the node once the outermost coroutine is done or stopped.
 * Starting a routine may move the nodes, so they are looked up again by index after routine code
 * has run.
 */
#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/running_component.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

// A nested routine passes control straight to the one awaiting it. An outermost one returns to its
// resumer and stays suspended at its end, so that done() holds and finish can destroy the frame.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto next = h.promise().continuation) return next;
  return std::noop_coroutine();
}

namespace {

// Frames up to 4 KiB in 64-byte classes; larger ones go straight to the heap. A freed frame
// waits in its class's list for the next routine of that size.
constexpr std::size_t kFrameClass = 64, kPooledFrames = 4096;
// The link is written into the freed frame's own memory.
struct FreeFrame {
  FreeFrame* next;
};
struct FramePool {
  FreeFrame* lists[kPooledFrames / kFrameClass] = {};
  ~FramePool() {
    for (FreeFrame*& head : lists)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};
thread_local FramePool tFrames;
// Rounds up to a list index: 1 to 64 bytes give 0, 65 give 1 and 4096 give 63, the last list.
std::size_t frameClass(std::size_t size) { return (size + kFrameClass - 1) / kFrameClass - 1; }

}  // namespace

// Under AddressSanitizer every frame goes to the heap, so that a routine used after its end is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

void* Routine::promise_type::operator new(std::size_t size) {
  if (!kPoolFrames || size > kPooledFrames) return ::operator new(size);
  FreeFrame*& head = tFrames.lists[frameClass(size)];
  // The block gets the full size of its class, since a larger frame of that class may reuse it:
  // 100 bytes take 128.
  if (!head) return ::operator new((frameClass(size) + 1) * kFrameClass);
  return std::exchange(head, head->next);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!kPoolFrames || size > kPooledFrames) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = tFrames.lists[frameClass(size)];
  head = new (frame) FreeFrame{head};
}

// After this the coroutine goes to its final suspend, so when a nested routine throws, the
// awaiting one goes on as if it had finished. The name logged is the started routine's, even for a
// nested one.
void Routine::promise_type::unhandled_exception() noexcept {
  const std::string* name = scheduler ? scheduler->currentName() : nullptr;
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(fmt::format("Routine {} stopped by an exception: {}", name ? *name : "?", e.what()));
  } catch (...) {
    log::error(fmt::format("Routine {} stopped by an exception", name ? *name : "?"));
  }
}

// The child shares its parent's node, so a wait inside it parks the whole started routine, and
// stopping that routine stops both.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.scheduler = parent.promise().scheduler;
  child.node = parent.promise().node;
  child.continuation = parent;
  return handle_;
}

bool RoutineHandle::running() const { return scheduler_ && scheduler_->running(*this); }

void RoutineHandle::await_suspend(Routine::Handle h) const {
  h.promise().scheduler->waitRoutine(h.promise().node, h, *this);
}

void NextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitNextFrame(h.promise().node, h); }
void EndOfFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitEndOfFrame(h.promise().node, h); }
void Seconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitGame(h.promise().node, h, seconds); }
void RealSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitReal(h.promise().node, h, seconds); }

// ---- scheduler --------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  for (auto& n : nodes_)
    if (n.top) n.top.destroy();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine, std::string name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  Node& n = nodes_[index];
  n.top = h;
  n.resumePoint = h;
  n.owner = owner;
  n.stopRequested = false;
  n.depth = 0;
  n.name = std::move(name);
  h.promise().scheduler = this;
  h.promise().node = index;
  ++live_;
  // Made before the first resume, which runs the routine up to its first wait and may already end
  // it; finish then raises the generation and the returned handle reads as not running.
  const RoutineHandle handle(this, index, n.generation);
  resume(suspend(index, h));
  return handle;
}

bool RoutineScheduler::running(RoutineHandle h) const {
  if (h.scheduler_ != this || h.node_ == 0 || h.node_ >= nodes_.size()) return false;
  const Node& n = nodes_[h.node_];
  return n.generation == h.generation_ && n.top && !n.stopRequested;
}

void RoutineScheduler::stop(RoutineHandle h) {
  if (!running(h)) return;
  Node& n = nodes_[h.node_];
  if (n.depth > 0) {
    // It is on the stack right now: it ends at its next wait.
    n.stopRequested = true;
    // Tickets given out so far no longer match. running() is already false, though the code goes
    // on until it suspends and resume calls finish.
    ++n.wait;
  } else {
    finish(h.node_, false);
  }
}

void RoutineScheduler::stopAll(const Component* owner) {
  for (uint32_t i = 1; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    if (n.top && n.owner == owner && !n.stopRequested) stop(RoutineHandle(this, i, n.generation));
  }
}

const std::string* RoutineScheduler::currentName() const {
  return current_.empty() ? nullptr : &nodes_[current_.back()].name;
}

// A new ticket outdates the node's earlier ones: with wait at 5 it carries 6, and resume ignores
// one that still carries 5.
RoutineScheduler::Ticket RoutineScheduler::suspend(uint32_t node, std::coroutine_handle<> h) {
  Node& n = nodes_[node];
  n.resumePoint = h;
  return {node, ++n.wait};
}

void RoutineScheduler::resume(Ticket t) {
  if (t.node >= nodes_.size()) return;
  {
    Node& n = nodes_[t.node];
    if (!n.top || n.wait != t.wait || n.stopRequested) return;
    ++n.depth;
  }
  current_.push_back(t.node);
  {
    const RunningComponent running(nodes_[t.node].owner);
    nodes_[t.node].resumePoint.resume();
  }
  current_.pop_back();
  Node& n = nodes_[t.node];  // starting routines may have moved the nodes
  --n.depth;
  if (n.depth == 0 && (n.top.done() || n.stopRequested)) finish(t.node, n.top.done() && !n.stopRequested);
}

// The node is cleared and freed before the frame is destroyed, because destructors may call back
// into the scheduler: the old handle no longer matches, and a routine started there may take this
// very node. Hence top and waiters are held in locals.
void RoutineScheduler::finish(uint32_t node, bool completed) {
  Routine::Handle top = nodes_[node].top;
  std::vector<Ticket> waiters = std::move(nodes_[node].waiters);
  {
    Node& n = nodes_[node];
    n.top = {};
    n.resumePoint = {};
    n.owner = nullptr;
    n.stopRequested = false;
    n.waiters.clear();
    ++n.generation;
    ++n.wait;
    n.name.clear();
  }
  --live_;
  free_.push_back(node);
  // Destroying the frame runs the destructors of its locals, which may stop other routines.
  top.destroy();
  // A routine that ran to its end hands over at once, like a nested one; a stopped one wakes its
  // waiters in the next frame, away from whatever code stopped it.
  for (const Ticket& w : waiters) {
    if (completed)
      resume(w);
    else
      nextFrame_.push_back(w);
  }
}

void RoutineScheduler::waitNextFrame(uint32_t node, std::coroutine_handle<> h) { nextFrame_.push_back(suspend(node, h)); }
void RoutineScheduler::waitEndOfFrame(uint32_t node, std::coroutine_handle<> h) { endOfFrame_.push_back(suspend(node, h)); }

void RoutineScheduler::waitGame(uint32_t node, std::coroutine_handle<> h, double seconds) {
  game_.add(time_.time() + seconds, time_.frameCount(), suspend(node, h));
}

void RoutineScheduler::waitReal(uint32_t node, std::coroutine_handle<> h, double seconds) {
  real_.add(time_.realTime() + seconds, time_.frameCount(), suspend(node, h));
}

void RoutineScheduler::waitUntil(uint32_t node, std::coroutine_handle<> h, bool (*test)(void*), void* context) {
  conditions_.push_back({suspend(node, h), test, context});
}

void RoutineScheduler::waitRoutine(uint32_t node, std::coroutine_handle<> h, RoutineHandle target) {
  if (running(target))
    nodes_[target.node_].waiters.push_back(suspend(node, h));
  else
    nextFrame_.push_back(suspend(node, h));
}

// A wait begun in this very phase lasts at least until the next frame.
void RoutineScheduler::resumeTimed(TimerWheel<Ticket>& waits, double now) {
  waits.fireDue(now, time_.frameCount(), [this](const Ticket& t) { resume(t); });
}

void RoutineScheduler::resumeDue() {
  // Swapping first sends waits begun during the loop to the next frame and keeps the list being
  // walked from growing.
  nextFrameRunning_.swap(nextFrame_);
  for (const Ticket& t : nextFrameRunning_) resume(t);
  nextFrameRunning_.clear();

  resumeTimed(game_, time_.time());
  resumeTimed(real_, time_.realTime());

  // A condition first awaited earlier in this call is tested here in the same frame, which is why
  // OverAwaiter compares frame counts.
  conditionsRunning_.swap(conditions_);
  for (const Condition& c : conditionsRunning_) {
    // The context may point into the routine's frame, so the ticket is checked before the test is
    // called.
    const Node& n = nodes_[c.ticket.node];
    if (!n.top || n.wait != c.ticket.wait || n.stopRequested) continue;  // its frame is gone
    if (c.test(c.context))
      resume(c.ticket);
    else
      conditions_.push_back(c);
  }
  conditionsRunning_.clear();
}

void RoutineScheduler::resumeEndOfFrame() {
  // A routine that waits for the end of frame again lands in the other list, for the next call.
  endOfFrameRunning_.swap(endOfFrame_);
  for (const Ticket& t : endOfFrameRunning_) resume(t);
  endOfFrameRunning_.clear();
}

}  // namespace eng
