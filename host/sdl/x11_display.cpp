#include "host/sdl/x11_display.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <cstring>

namespace morvaine {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

int displayLost(Display*) {
    static const char kLine[] = "morvaine: lost the display\n";
    if (::write(2, kLine, std::strlen(kLine)) < 0) {
        // Nowhere left to say it.
    }
    ::_exit(1);
}

bool x11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void endWhenTheDisplayIsLost() { XSetIOErrorHandler(displayLost); }

void dropKeyUps(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Window(window, info)) return;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return;
    XSelectInput(info.info.x11.display, info.info.x11.window, a.your_event_mask & ~KeyReleaseMask);
}

#else

void endWhenTheDisplayIsLost() {}
void dropKeyUps(SDL_Window*) {}

#endif

}  // namespace morvaine
