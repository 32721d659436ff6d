// The desktop game's SDL side, under the shared flow (host/shell/
// desktop_game.h): SDL's video started on a display a person sees, the
// ending signals, the window and its surface, the sound, SDL's events
// pumped and the wait on the display connection and the signals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/sdl/event_wait.h"
#include "host/sdl/sdl_sound.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/signals.h"
#include "host/sdl/waiting_keys.h"
#include "host/shell/desktop_host.h"

namespace morvaine {

class SdlGame final : public DesktopHost {
public:
    bool openDisplay(std::string& error) override;
    ScreenAreas screenAreas() override { return SdlWindow::screenAreas(); }
    SoundPlayer& sound() override;
    bool makeWindow(const WindowPlan& plan, std::string& error) override;
    void cutTo(const Rect& cut) override;
    bool frameTarget(std::optional<FrameView>& target, std::string& error) override {
        return window_.frameTarget(target, error);
    }
    // Keys held already as the window appears don't count (waiting_keys.h).
    void show() override {
        window_.show();
        keys_->heldAtFirstShow(window_.sdl());
    }
    void started() override;
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) override;

    bool endAsked() override { return signals_.arrived(); }
    Pumped pumpEvents(LoopEvents& events, std::string& error) override;
    bool eventsWaiting() const override { return pump_; }
    void waitUntil(std::optional<TimePoint> at) override { pump_ = wait_->until(at); }

private:
    // First: the signals are blocked before SDL starts any thread.
    EndSignals signals_;
    // Declared before the window, so that at the end the window goes first.
    std::optional<SdlSound> sound_;
    SdlWindow window_;
    std::optional<EventWait> wait_;
    std::optional<WaitingKeys> keys_;
    bool pump_ = true;  // events may be waiting in SDL or in the display connection
};

}  // namespace morvaine
