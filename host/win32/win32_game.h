// The Windows game's side under the shared flow (host/shell/
// desktop_game.h): the pop-up window, the wave-device sound, the message
// pump, and the wait on a high-resolution waitable timer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/shell/desktop_host.h"
#include "host/win32/next_wake.h"
#include "host/win32/wave_sound.h"
#include "host/win32/win32_window.h"

namespace morvaine {

class Win32Game final : public DesktopHost {
public:
    ScreenAreas screenAreas() override { return Win32Window::screenAreas(); }
    SoundPlayer& sound() override;
    bool makeWindow(const WindowPlan& plan, std::string& error) override;
    void cutTo(const Rect& cut) override { window_.cutTo(cut); }
    void show() override { window_.show(); }
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) override {
        return window_.present(compositor, boxes, error);
    }

    // A close, the end of the session, or a key-down that ended the game.
    bool endAsked() override { return window_.endAsked() || keysEnded_; }
    Pumped pumpEvents(LoopEvents& events, std::string& error) override;
    void waitUntil(std::optional<TimePoint> at) override { wake_.until(at); }

private:
    // Declared before the window, so that at the end the window goes first.
    std::optional<WaveSound> sound_;
    Win32Window window_;
    NextWake wake_;
    LoopEvents* events_ = nullptr;  // while messages are dispatched
    bool keysEnded_ = false;
};

}  // namespace morvaine
