// A clock that moves only when told to, and a sound that takes a fixed time
// of it: the tests' and the replay tool's time, and the page's for its tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/runtime/runtime.h"

namespace morvaine {

class VirtualClock final : public Clock {
public:
    std::uint64_t nowMs() override { return now_; }
    void set(std::uint64_t ms) { now_ = ms; }

private:
    std::uint64_t now_ = 0;
};

class VirtualSound final : public SoundPlayer {
public:
    VirtualSound(VirtualClock& clock, std::uint64_t lengthMs) : clock_(clock), lengthMs_(lengthMs) {}
    void playAndWait(std::string_view) override {
        clock_.set(clock_.nowMs() + lengthMs_);
        ++plays_;
    }
    int plays() const { return plays_; }

private:
    VirtualClock& clock_;
    std::uint64_t lengthMs_;
    int plays_ = 0;
};

}  // namespace morvaine
