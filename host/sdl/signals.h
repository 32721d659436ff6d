// The signals that end the game: SIGTERM (log-out, a task manager), SIGINT
// (a terminal's Ctrl+C) and SIGHUP (the terminal gone). They are blocked in
// every thread, from before the first one starts, and arrive instead as a
// readable descriptor that every wait of the game watches: a signal that
// comes while the game is busy waits for the next wait, which then ends at
// once, so none is lost between a look at the events and the wait.
#pragma once

namespace morvaine {

class EndSignals {
public:
    // Call before any other thread is started (they inherit the mask).
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once an ending signal has come; -1 where there is none.
    int fd() const { return fd_; }
    // Whether one has come; a cheap look that takes nothing away.
    bool arrived();

private:
    int fd_ = -1;
    bool arrived_ = false;
};

}  // namespace morvaine
