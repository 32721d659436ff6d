// Measuring points of the event loop, for the benchmark. In the game as
// shipped they are empty and cost nothing; the measuring build
// (MORVAINE_MEASURE) records each tick's lateness against its due time,
// each key's time from its arrival to the end of the window update, and the
// moment of the first frame, and writes them at exit to the file named by
// the environment variable MORVAINE_MEASURE_OUT. With MORVAINE_EVERY_TICK=1
// it also has every tick delivered, the idle ones included, to measure the
// loop's timing under the full millisecond load.
#pragma once

#include <chrono>

#include "game/timer_table.h"

namespace morvaine {

#ifdef MORVAINE_MEASURE
class LoopProbe {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    LoopProbe();
    ~LoopProbe();
    LoopProbe(const LoopProbe&) = delete;
    LoopProbe& operator=(const LoopProbe&) = delete;

    void tickStarting(TimerId id, TimePoint due);
    void keyArrived();
    // After the key's handler and the window update; counted if it drew.
    void keyShown(bool drew);
    void firstFrame();
    bool everyTick() const;

private:
    struct Impl;
    Impl* impl_;
};
#else
class LoopProbe {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    void tickStarting(TimerId, TimePoint) {}
    void keyArrived() {}
    void keyShown(bool) {}
    void firstFrame() {}
    bool everyTick() const { return false; }
};
#endif

}  // namespace morvaine
