// The game on a virtual clock: time moves only when told to, every tick
// comes exactly when due, and a sound takes a fixed time. Used by the tests
// and the replay tool; the driver does the delivering.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/runtime/game_driver.h"
#include "host/runtime/virtual_clock.h"

namespace morvaine {

class VirtualRun {
public:
    explicit VirtualRun(const ScenePictures& pictures, std::uint64_t soundMs = 0)
        : sound_(clock_, soundMs), driver_(pictures, clock_, sound_) {}

    // Creates the scene's flags as at start-up and delivers the load notice;
    // paints nothing.
    void load() { driver_.load(); }
    // Or the whole start-up, with a screen to paint for.
    bool start(Screen& screen, std::string& error) { return driver_.start(screen, error); }

    // Delivers every tick due up to ms, each at its due time, and moves the
    // clock to ms (or leaves it later, if a sound has taken it past).
    void advanceTo(std::uint64_t ms) { driver_.advanceTo(clock_, ms); }
    void advanceBy(std::uint64_t ms) { advanceTo(clock_.nowMs() + ms); }

    // A key-down at ms, after the ticks due by then.
    void keyAt(std::uint64_t ms, std::uint16_t keyCode, std::uint16_t shift = 0) {
        advanceTo(ms);
        key(keyCode, shift);
    }
    // A key-down now.
    void key(std::uint16_t keyCode, std::uint16_t shift = 0) { driver_.keyDown(keyCode, shift); }
    // Called after every handler: each tick and each key-down.
    void setAfterHandler(std::function<void()> hook) { driver_.hooks().afterHandler = std::move(hook); }

    std::uint64_t now() { return clock_.nowMs(); }
    GameDriver& driver() { return driver_; }
    Runtime& runtime() { return driver_.runtime(); }
    Scene& scene() { return driver_.scene(); }
    const GameState& state() const { return driver_.runtime().state(); }
    const TimerBank& timers() const { return driver_.runtime().timers(); }
    int soundPlays() const { return sound_.plays(); }

private:
    VirtualClock clock_;
    VirtualSound sound_;
    GameDriver driver_;
};

}  // namespace morvaine
