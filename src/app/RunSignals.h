#pragma once

#include <signal.h>

namespace app {

// How a run without a window answers signals while it lives: SIGINT and SIGTERM end it
// after the frame under way, as its own end would, so that its transcript and recording
// are finished with whole lines and the exit says what happened; a second one ends the
// program at once. A broken pipe (a transcript read by a program that quit) fails the
// write instead of killing the program, so the loss is reported. The window has SDL's
// handlers instead, which close it the same way. One at a time.
class RunSignals {
public:
    RunSignals();
    ~RunSignals();
    RunSignals(const RunSignals&) = delete;
    RunSignals& operator=(const RunSignals&) = delete;

    // The signal that asked the run to stop while a RunSignals lives, or 0.
    static int Requested();

private:
    struct sigaction interrupt_ {};
    struct sigaction terminate_ {};
    struct sigaction brokenPipe_ {};
};

}  // namespace app
