// The desktop game on SDL: start-up in the order the game expects (the
// window, not yet shown; the scene with every sprite visible and the timers
// off; the load notice; the window shown centred), then the event loop until
// the program ends.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime/game_driver.h"
#include "host/runtime/runtime.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/sdl_sound.h"
#include "host/sdl/signals.h"
#include "host/sdl/waiting_keys.h"
#include "host/shell/loop_probe.h"
#include "host/shell/steady_clock.h"

namespace morvaine {

class SdlGame final : private Screen {
public:
    // Opens the display, decodes the pictures, makes the window and the scene,
    // delivers the load notice and shows the window with its first frame.
    // The window is drawn at the given whole scale (none: the screen's
    // default). Returns false, with a message, when the game can't be shown.
    bool start(std::optional<int> scale, std::string& error);
    // Runs until the program ends: 0, or 1 with a message when it can't go on.
    int loop(std::string& error);

private:
    // The window as the driver's screen: the frame painted in its surface,
    // the background decoded straight into it, shown after the first paint.
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) override;
    void cutTo(const Rect& cut) override;
    bool frameTarget(std::optional<FrameView>& target, std::string& error) override {
        return window_.frameTarget(target, error);
    }
    bool paintBackground(FrameView frame, std::string& error) override;
    // Keys held already as the window appears don't count (waiting_keys.h).
    void beforeFirstPresent() override {
        window_.show();
        keys_->heldAtFirstShow(window_.sdl());
    }

    // Handles the events waiting, a batch at most; tells whether the program
    // ended.
    bool handleEvents(std::string& error, bool& failed);

    // First: the signals are blocked before SDL starts any thread.
    EndSignals signals_;
    std::unique_ptr<ScenePictures> pictures_;
    // Declared before the window, so that at the end the window goes first.
    std::optional<SdlSound> sound_;
    SdlWindow window_;
    SteadyClock clock_;
    std::optional<GameDriver> driver_;
    std::optional<EventWait> wait_;
    std::optional<WaitingKeys> keys_;
    LoopProbe probe_;
    bool pump_ = true;  // events may be waiting in SDL or in the display connection
};

}  // namespace morvaine
