/*
 * Turns SIGINT and SIGTERM into a number that frame loops poll; the handler does nothing but an
 * atomic store.
 */
#include "app/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace {
std::atomic<int> received{0};
void note(int signal) { received.store(signal); }
}  // namespace

void watchStopSignals() {
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return received.load(); }
