// The game's real clock: milliseconds since the program started, from the
// system's monotonic clock (CLOCK_MONOTONIC on Linux, QueryPerformanceCounter
// under mingw-w64's steady_clock).
#pragma once

#include <chrono>
#include <cstdint>

#include "host/runtime/runtime.h"

namespace morvaine {

class SteadyClock final : public Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    std::uint64_t nowMs() override {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_).count());
    }
    TimePoint at(std::uint64_t ms) const { return epoch_ + std::chrono::milliseconds(ms); }

private:
    TimePoint epoch_ = std::chrono::steady_clock::now();
};

}  // namespace morvaine
