// The game's one window: undecorated (WS_POPUP), its client area 789 x 474
// pixels times a whole scale, placed as planned on the primary monitor.
// The compositor's frame is sent to it with StretchDIBits, only the changed
// boxes, each pixel as a square block when scaled (nearest neighbour). The window procedure turns key-downs into the
// game's key codes and notices the requests to end: a close, the end of the session.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/shell/window_fit.h"
#include "scene/compositor.h"
#include "scene/rect.h"

namespace morvaine {

class Win32Window {
public:
    // A key-down: the virtual-key code and the Shift/Ctrl/Alt mask.
    using KeyDown = std::function<void(std::uint16_t keyCode, std::uint16_t shift)>;

    Win32Window() = default;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;
    ~Win32Window();

    // The primary monitor, and its work area.
    static ScreenAreas screenAreas();
    // Creates the window, not yet shown, at the plan's scale and place.
    // False, with a message, when it can't be made.
    bool create(const WindowPlan& plan, KeyDown onKey, std::string& error);
    // The rules cut the window to this rectangle, in pixels from the outer
    // top-left corner of a window with the form's frame and title bar;
    // this window has neither, so its client area starts where the cut
    // of the whole client area starts.
    void cutTo(const Rect& cut);
    void show();

    // Sends the boxes of the compositor's frame to the window; always true.
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error);

    // True once a close or the end of the session was asked for.
    bool endAsked() const { return endAsked_; }
    // While a sound plays: handles only what asks the game to end (a close,
    // Alt+F4, the end of the session); the key-downs are taken off the
    // queue to wait in their order, and are handled after the sound, before
    // any later message. Tells whether the game is to end.
    bool pumpEndRequests();

    HWND handle() const { return window_; }
    int scale() const { return scale_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    HWND window_ = nullptr;
    HDC dc_ = nullptr;  // the window's own (CS_OWNDC)
    int scale_ = 1;
    KeyDown onKey_;
    bool endAsked_ = false;
    struct KeyDownHeld {
        std::uint16_t keyCode, shift;
    };
    std::deque<KeyDownHeld> held_;       // taken during a sound, not yet handled
    const Compositor* shown_ = nullptr;  // what WM_PAINT repaints from
};

}  // namespace morvaine
