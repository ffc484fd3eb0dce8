// The signals that the relay loop acts on. Each handler only raises a flag
// and wakes the loop's poll through a pipe; the loop does the work.
#pragma once

void CatchSignals();

// The end of a pipe that becomes readable when a signal has been caught.
int SignalWakeFd();

// Empties the wake pipe; call before taking the flags.
void DrainWake();

// The SIGINT, SIGTERM and SIGHUP caught since the previous call: how many,
// and the last of them (0 for none). Two caught before the loop takes them
// are two, as a second one means "now".
struct EndSignals {
    int last = 0;
    int count = 0;
};
EndSignals TakeEndSignals();

bool TakeResize();
bool TakeChildChange();

// A SIGTSTP, a SIGCONT caught since the previous call.
bool TakeStop();
bool TakeContinue();

// Stops the relay as SIGTSTP does by default, and returns once it is
// continued (at once in a process group that no shell could continue).
void StopHere();

// Ends the relay by `signal`, as the program ended, without a core file;
// returns only for a signal whose action is not to end a process.
void EndBySignal(int signal);

// In a child before it starts another program: the defaults of every signal
// the relay changed, the ignored SIGPIPE among them, which exec would keep.
void ResetSignals();
