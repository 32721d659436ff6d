// The desktop game, one flow for every window host (desktop_host.h):
// start-up in the order the game expects (the display; the pictures; the
// sound; the window at its planned scale and place, not yet shown; the
// scene with every sprite visible and the timers off; the load notice and
// its cut; the first frame; the window shown), then the real-time loop,
// which pumps the host's events, delivers the ticks due and sleeps until
// the next one, until the game or the host ends.
//
// Compiled into each program, with its measuring points (loop_probe.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/runtime/game_driver.h"
#include "host/shell/desktop_host.h"
#include "host/shell/loop_probe.h"
#include "host/shell/steady_clock.h"

namespace morvaine {

class DesktopGame final : private Screen, private LoopEvents {
public:
    DesktopGame(DesktopHost& host, Terminal& terminal) : host_(host), terminal_(terminal) {}

    // The window drawn at the given whole scale (none: the screen's
    // default), lowered with a notice when it doesn't fit. False, with a
    // message, when the game can't be shown.
    bool start(std::optional<int> scale, std::string& error);
    // Runs until the program ends: 0, or 1 with a message when it can't go on.
    int loop(std::string& error);

private:
    // The driver's screen: the host's window, the background decoded
    // straight into the frame.
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) override {
        return host_.present(compositor, boxes, error);
    }
    void cutTo(const Rect& cut) override { host_.cutTo(cut); }
    bool frameTarget(std::optional<FrameView>& target, std::string& error) override {
        return host_.frameTarget(target, error);
    }
    bool paintBackground(FrameView frame, std::string& error) override;
    void beforeFirstPresent() override { host_.show(); }

    bool keyDown(std::uint16_t keyCode, std::uint16_t shift) override;
    bool repaint(std::string& error) override { return driver_->repaint(error); }
    bool presentAll(std::string& error) override { return driver_->presentAll(error); }

    bool ending() const { return host_.endAsked() || driver_->ended(); }
    // The loop's status once it must end (0, or 1 with a message), else none.
    std::optional<int> outcome(std::string& error) const;

    DesktopHost& host_;
    Terminal& terminal_;
    std::unique_ptr<ScenePictures> pictures_;
    SteadyClock clock_;
    std::optional<GameDriver> driver_;
    LoopProbe probe_;
};

}  // namespace morvaine
