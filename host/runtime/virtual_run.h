// The game on a virtual clock: time moves only when told to, every tick
// comes exactly when due, and a sound takes a fixed time. Used by the tests
// and the replay tool.
#pragma once

#include <cstdint>
#include <functional>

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

class VirtualRun {
public:
    explicit VirtualRun(const ScenePictures& pictures, std::uint64_t soundMs = 0)
        : scene_(pictures), sound_(clock_, soundMs), runtime_(scene_, clock_, sound_) {}

    // Creates the scene's flags as at start-up and delivers the load notice.
    void load() { runtime_.load(); }

    // Delivers every tick due up to ms, each at its due time, and moves the
    // clock to ms (or leaves it later, if a sound has taken it past).
    void advanceTo(std::uint64_t ms) {
        for (;;) {
            const auto due = runtime_.nextDue();
            if (!due || *due > ms) break;
            if (*due > clock_.nowMs()) clock_.set(*due);
            runtime_.tickDue(clock_.nowMs());
            if (afterHandler_) afterHandler_();
        }
        if (ms > clock_.nowMs()) clock_.set(ms);
    }
    void advanceBy(std::uint64_t ms) { advanceTo(clock_.nowMs() + ms); }

    // A key-down at ms, after the ticks due by then.
    void keyAt(std::uint64_t ms, std::uint16_t keyCode, std::uint16_t shift = 0) {
        advanceTo(ms);
        key(keyCode, shift);
    }
    // A key-down now.
    void key(std::uint16_t keyCode, std::uint16_t shift = 0) {
        runtime_.keyDown(keyCode, shift);
        if (afterHandler_) afterHandler_();
    }
    // Called after every handler: each tick and each key-down.
    void setAfterHandler(std::function<void()> hook) { afterHandler_ = std::move(hook); }

    std::uint64_t now() { return clock_.nowMs(); }
    Runtime& runtime() { return runtime_; }
    Scene& scene() { return scene_; }
    const GameState& state() const { return runtime_.state(); }
    const TimerBank& timers() const { return runtime_.timers(); }
    int soundPlays() const { return sound_.plays(); }

private:
    VirtualClock clock_;
    Scene scene_;
    VirtualSound sound_;
    Runtime runtime_;
    std::function<void()> afterHandler_;
};

}  // namespace morvaine
