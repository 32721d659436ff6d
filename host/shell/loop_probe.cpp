/*
 * Gathers timings in memory while the loop runs and writes them as text when the probe is
 * destroyed, so that file output doesn't disturb what is measured. A key's time needs two calls in
 * order: keyArrived stores the start, and keyShown takes the difference from it.
 */
#ifdef MORVAINE_MEASURE
#include "host/shell/loop_probe.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace morvaine {

struct LoopProbe::Impl {
    struct Tick {
        TimerId id;
        long long latenessNs;
    };
    std::vector<Tick> ticks;
    std::vector<long long> keys;
    // A single slot: a second keyArrived before keyShown replaces the first start time.
    TimePoint keyAt{};
    // Still -1 in the output when no first frame was recorded.
    long long firstFrameMonotonicNs = -1;
};

// Room for 1,048,576 ticks up front, so that the vector isn't reallocated in the middle of a run
// before that many are recorded.
LoopProbe::LoopProbe() : impl_(new Impl) { impl_->ticks.reserve(1u << 20); }

LoopProbe::~LoopProbe() {
    // With the variable unset, or a file that can't be opened, the measurements are dropped
    // without a message.
    if (const char* path = std::getenv("MORVAINE_MEASURE_OUT")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "first-frame %lld\n", impl_->firstFrameMonotonicNs);
            for (const Impl::Tick& t : impl_->ticks)
                std::fprintf(f, "tick %s %lld\n", std::string(timerInfo(t.id).name).c_str(), t.latenessNs);
            for (const long long k : impl_->keys) std::fprintf(f, "key %lld\n", k);
            std::fclose(f);
        }
    }
    delete impl_;
}

void LoopProbe::tickStarting(TimerId id, TimePoint due) {
    // Negative when the tick starts before its due time.
    const auto late = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - due);
    impl_->ticks.push_back({id, static_cast<long long>(late.count())});
}

void LoopProbe::keyArrived() { impl_->keyAt = std::chrono::steady_clock::now(); }

void LoopProbe::keyShown(bool drew) {
    if (!drew) return;
    const auto took =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - impl_->keyAt);
    impl_->keys.push_back(static_cast<long long>(took.count()));
}

bool LoopProbe::everyTick() const {
    const char* every = std::getenv("MORVAINE_EVERY_TICK");
    return every && std::string(every) == "1";
}

// CLOCK_MONOTONIC, so that a launcher can set it against the moment of exec.
void LoopProbe::firstFrame() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    impl_->firstFrameMonotonicNs = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace morvaine
#endif
