/*
 * Looks on the window's screen for a visual with plain 8-bit red, green and blue, and gives its id
 * as text for an SDL hint.
 */
#include "host/sdl/x11_visual.h"

#include <SDL_syswm.h>

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace morvaine {

std::optional<std::string> trueColourVisual(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return std::nullopt;
    const int screen = XScreenNumberOfScreen(attributes.screen);
    // Depth 24 comes first, so 32 is taken only when no 24-bit visual fits.
    for (const int depth : {24, 32}) {
        XVisualInfo visual{};
        // The masks also turn away a visual with red and blue swapped.
        if (XMatchVisualInfo(display, screen, depth, TrueColor, &visual) && visual.red_mask == 0xFF0000 &&
            visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF) {
            char id[32];
            // In hexadecimal: id 33 becomes "0x21".
            std::snprintf(id, sizeof id, "0x%lx", visual.visualid);
            return std::string(id);
        }
    }
#else
    (void)window;
#endif
    return std::nullopt;
}

}  // namespace morvaine
