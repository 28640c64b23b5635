#pragma once

// Ctrl-C and a polite kill end a run without a window, whose loop reads no quit events: the
// signal is noted and the loop ends at its next frame.
void watchStopSignals();
// The signal that asked to stop, or 0.
int stopSignal();
