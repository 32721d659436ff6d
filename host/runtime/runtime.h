// The game host without a window: it owns the timers and the form, delivers
// the load notice, key-downs and ticks one handler at a time, and answers
// the rules' calls. Time comes from a clock the caller supplies, so the same
// code runs on the real clock in the game and on a virtual one in tests.
// Hosts run it through GameDriver (game_driver.h), which also paints.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/form1.h"
#include "host/runtime/timer_bank.h"
#include "scene/rect.h"
#include "scene/scene.h"

namespace morvaine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t nowMs() = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the WAV file and returns when it has ended; at once when it can't.
    virtual void playAndWait(std::string_view path) = 0;
};

class Runtime final : private Platform {
public:
    Runtime(Scene& scene, Clock& clock, SoundPlayer& sound);

    // The load notice; call once, after the scene exists.
    void load();
    void keyDown(std::uint16_t keyCode, std::uint16_t shift);
    // Takes the next timer due at nowMs, if any; then run its tick handler.
    std::optional<TimerBank::Due> takeDue(std::uint64_t nowMs);
    void runTick(const TimerBank::Due& due);

    std::optional<std::uint64_t> nextDue() const { return ended_ ? std::nullopt : timers_.nextDue(); }
    bool ended() const { return ended_; }

    // A timer whose tick changed nothing is not woken for again until a
    // handler changes something (the engine's millisecond ticks, between the
    // fish's steps): what is seen is the same as with every tick delivered.
    // Off, every tick is delivered.
    void setSkipIdleTicks(bool skip) { skipIdleTicks_ = skip; }

    const GameState& state() const { return form_.state(); }
    // Puts back what state(), timers().slots() and ended() gave, after load;
    // the scene's flags and the clock are the caller's to put back.
    void restore(const GameState& state, const TimerBank::Slots& timers, bool ended) {
        form_.restoreState(state);
        timers_.restore(timers);
        ended_ = ended;
    }
    const TimerBank& timers() const { return timers_; }
    const Scene& scene() const { return scene_; }
    // The rectangle the rules cut the window to, once they have.
    std::optional<Rect> windowCut() const { return cut_; }

private:
    // Every call the rules make counts as a change.
    void cutWindow(int left, int top, int right, int bottom) override;
    void show(SetId set, int index) override {
        ++calls_;
        scene_.show(set, index);
    }
    void hide(SetId set, int index) override {
        ++calls_;
        scene_.hide(set, index);
    }
    void timerOn(TimerId id) override {
        ++calls_;
        timers_.switchOn(id, clock_.nowMs());
    }
    void timerOff(TimerId id) override {
        ++calls_;
        timers_.switchOff(id);
    }
    void playSoundAndWait(std::string_view path) override {
        ++calls_;
        sound_.playAndWait(path);
    }
    void endProgram() override {
        ++calls_;
        ended_ = true;
    }

    // Runs a handler; tells whether it changed anything.
    template <typename Handler>
    bool changes(Handler handler);

    Scene& scene_;
    Clock& clock_;
    SoundPlayer& sound_;
    TimerBank timers_;
    Form1 form_;
    bool ended_ = false;
    bool skipIdleTicks_ = true;
    long calls_ = 0;
    std::optional<Rect> cut_;
};

}  // namespace morvaine
