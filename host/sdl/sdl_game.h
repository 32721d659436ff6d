// The desktop game on SDL: start-up in the order the game expects (the
// window, not yet shown; the scene with every sprite visible and the timers
// off; the load notice; the window shown centred), then the event loop until
// the program ends.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime/runtime.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/game_window.h"
#include "host/sdl/loop_probe.h"
#include "host/sdl/sdl_sound.h"
#include "host/sdl/signals.h"
#include "host/sdl/waiting_keys.h"
#include "scene/compositor.h"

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

class SdlGame {
public:
    // Opens the display, decodes the pictures, makes the window and the scene,
    // delivers the load notice and shows the window with its first frame.
    // The window is drawn at the given whole scale (none: the screen's
    // default). Returns false, with a message, when the game can't be shown.
    bool start(std::optional<int> scale, std::string& error);
    // Runs until the program ends: 0, or 1 with a message when it can't go on.
    int loop(std::string& error);

private:
    // Makes a compositor for the window's surface and paints the whole frame.
    bool paintAll(std::string& error);
    // Shows the boxes of the frame; the whole frame, painted again, when the
    // window's surface has changed since it was painted.
    bool show(const std::vector<Rect>& boxes, std::string& error);
    // Shows what the last handler changed; tells whether there was anything.
    // A failure to show it is kept in drawError_.
    bool redraw();
    // Handles the events waiting, a batch at most; tells whether the program
    // ended.
    bool handleEvents(std::string& error, bool& failed);

    // First: the signals are blocked before SDL starts any thread.
    EndSignals signals_;
    std::unique_ptr<ScenePictures> pictures_;
    // Declared before the window, so that at the end the window goes first.
    std::optional<SdlSound> sound_;
    GameWindow window_;
    std::optional<Scene> scene_;
    SteadyClock clock_;
    std::optional<Runtime> runtime_;
    std::unique_ptr<Compositor> compositor_;
    std::optional<EventWait> wait_;
    std::optional<WaitingKeys> keys_;
    LoopProbe probe_;
    bool pump_ = true;       // events may be waiting in SDL or in the display connection
    std::string drawError_;  // why the window could not be drawn; the loop ends on it
};

}  // namespace morvaine
