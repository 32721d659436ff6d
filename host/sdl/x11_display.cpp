#include "host/sdl/x11_display.h"

#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "host/shell/printable.h"

namespace morvaine {

std::string displaysNamed() {
    std::string named;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        named += (named.empty() ? "" : ", ") + std::string(name) + "=" + printable(value);
    }
    return named.empty() ? " (DISPLAY is not set)" : " (" + named + ")";
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib ends the process itself if this handler returns, so it ends it first. _exit runs no exit
// handlers or destructors, which could still reach for the dead connection.
int displayLost(Display*) {
    static const char kLine[] = "morvaine: lost the display\n";
    if (::write(2, kLine, std::strlen(kLine)) < 0) {
        // Nowhere left to say it.
    }
    ::_exit(1);
}

bool x11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL reads the version to know which layout of the struct the caller was built with.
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
    // XSelectInput replaces this client's whole mask, so the present one is read first and loses a
    // single bit.
    XSelectInput(info.info.x11.display, info.info.x11.window, a.your_event_mask & ~KeyReleaseMask);
}

std::vector<unsigned> heldKeycodes(SDL_Window* window, const std::vector<const char*>& keysyms) {
    std::vector<unsigned> held(keysyms.size(), 0);
    SDL_SysWMinfo info;
    if (!x11Window(window, info)) return held;
    char keys[32] = {};
    XQueryKeymap(info.info.x11.display, keys);
    for (std::size_t i = 0; i < keysyms.size(); ++i) {
        const KeyCode code = XKeysymToKeycode(info.info.x11.display, XStringToKeysym(keysyms[i]));
        // The key map has one bit a keycode: code 9 is byte 1, bit 1. Code 0 means no key gives
        // the keysym.
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) held[i] = code;
    }
    return held;
}

unsigned releasedKeycode(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyRelease) return 0;
    return message.msg.x11.event.xkey.keycode;
}

#else

void endWhenTheDisplayIsLost() {}
void dropKeyUps(SDL_Window*) {}
std::vector<unsigned> heldKeycodes(SDL_Window*, const std::vector<const char*>& keysyms) {
    return std::vector<unsigned>(keysyms.size(), 0);
}
unsigned releasedKeycode(const SDL_SysWMmsg&) { return 0; }

#endif

}  // namespace morvaine
