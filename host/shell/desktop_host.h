// What a window host supplies under the desktop flow (desktop_game.h), and
// nothing more: the display and the screen's areas, the sound player, the
// window and the presenting of boxes into it, pumping the window system's
// events, waiting until a time, and the words of the program. The flow
// owns the order of start-up, the loop, the scale policy and the exit
// statuses; the desktop (SDL) and the Windows program each implement this.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/runtime.h"
#include "host/shell/window_fit.h"
#include "scene/compositor.h"
#include "scene/rect.h"

namespace morvaine {

// What the host's events do to the game, handed to pumpEvents.
class LoopEvents {
public:
    virtual ~LoopEvents() = default;
    // A key-down, handled now and what it changed presented. False once the
    // game or the host is ending: the loop then ends.
    virtual bool keyDown(std::uint16_t keyCode, std::uint16_t shift) = 0;
    // The window's surface has changed: the whole frame painted into it anew.
    virtual bool repaint(std::string& error) = 0;
    // The window was uncovered: the whole frame presented again.
    virtual bool presentAll(std::string& error) = 0;
};

// What one turn of pumping came to.
enum class Pumped { Handled, Ended, Failed };

class DesktopHost {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~DesktopHost() = default;

    // Start-up, in this order.
    // 1. The display; false, with a message, when there is none a person sees.
    virtual bool openDisplay(std::string& /*error*/) { return true; }
    // 2. The screen the window opens on, and its work area.
    virtual ScreenAreas screenAreas() = 0;
    // 3. The sound player, which lives as long as the host.
    virtual SoundPlayer& sound() = 0;
    // 4. The window, not yet shown, at the plan's scale and place; false,
    //    with a message, when it can't be had.
    virtual bool makeWindow(const WindowPlan& plan, std::string& error) = 0;
    // 5. The steps of the driver's start-up (host/runtime/game_driver.h's
    //    Screen): the rules' cut, where the frame is painted, the window
    //    shown before its first present.
    virtual void cutTo(const Rect& cut) = 0;
    virtual bool frameTarget(std::optional<FrameView>& target, std::string& /*error*/) {
        target.reset();
        return true;
    }
    virtual void show() = 0;
    // 6. The first frame is on the screen.
    virtual void started() {}

    // Sends these boxes of the compositor's frame to the window; false,
    // with a message, when that fails.
    virtual bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) = 0;

    // The loop.
    // True once the program is asked to end (a close, the end of the
    // session, an end signal): the game ends at once.
    virtual bool endAsked() = 0;
    // Handles the events waiting, a batch at most, the key-downs through
    // events.
    virtual Pumped pumpEvents(LoopEvents& events, std::string& error) = 0;
    // Whether events may be waiting still, so that the loop pumps again
    // before it waits.
    virtual bool eventsWaiting() const { return false; }
    // Returns when an event may be waiting or at the given moment (none:
    // only for an event); at once when one is waiting already.
    virtual void waitUntil(std::optional<TimePoint> at) = 0;
};

// Where the program's words go.
class Terminal {
public:
    virtual ~Terminal() = default;
    // Standard output (the help, the version); false, with why, when it
    // could not all be written.
    virtual bool out(const std::string& text, std::string& why) = 0;
    // An error, which the program ends after.
    virtual void error(const std::string& text) = 0;
    // A notice, which the game goes on after.
    virtual void notice(const std::string& text) { error(text); }
};

}  // namespace morvaine
