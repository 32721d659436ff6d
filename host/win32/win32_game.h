// The Windows game: the window, the clock, the sound and the wait around the
// core's driver, which does everything else. Start-up in the order the game
// expects (the window, not yet shown; the load notice and its cut; the first
// frame; the window shown), then the message loop until the program ends.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/runtime/game_driver.h"
#include "host/shell/loop_probe.h"
#include "host/shell/steady_clock.h"
#include "host/win32/win32_window.h"
#include "host/win32/next_wake.h"
#include "host/win32/wave_sound.h"

namespace morvaine {

class Win32Game final : private Screen {
public:
    // False, with a message, when the game can't be shown.
    bool start(std::optional<int> scale, std::string& error);
    // Runs until the program ends: 0, or 1 with a message when it can't go on.
    int loop(std::string& error);

private:
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) override {
        return window_.present(compositor, boxes, error);
    }
    void cutTo(const Rect& cut) override { window_.cutTo(cut); }
    bool paintBackground(FrameView frame, std::string& error) override;
    void beforeFirstPresent() override { window_.show(); }

    bool ending() const { return window_.endAsked() || (driver_ && driver_->ended()); }

    std::unique_ptr<ScenePictures> pictures_;
    SteadyClock clock_;
    std::optional<WaveSound> sound_;
    Win32Window window_;
    NextWake wake_;
    std::optional<GameDriver> driver_;
    LoopProbe probe_;
};

}  // namespace morvaine
