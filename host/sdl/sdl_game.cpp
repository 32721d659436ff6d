#include "host/sdl/sdl_game.h"

#include <SDL.h>

#include <string_view>

#include "game/client_cut.h"
#include "host/sdl/keymap.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/x11_display.h"

namespace morvaine {
namespace {

// Events handled in one turn of the loop at most: in a flood of keys the
// timers and the signals still get their turn.
constexpr int kEventsPerTurn = 256;

// SDL falls back to drivers that draw nowhere a person can see.
bool seenByAPerson(std::string_view driver) { return driver != "offscreen" && driver != "dummy" && driver != "evdev"; }

std::string executableDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

}  // namespace

bool SdlGame::openDisplay(std::string& error) {
    // A game that is left standing should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The ending signals come through signals_, not as SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    int started = 0;
    {
        QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        error = "no display to open the window on" + displaysNamed() + ": " + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !seenByAPerson(driver)) {
        error = "no display to open the window on" + displaysNamed();
        return false;
    }
    keys_.emplace();
    return true;
}

SoundPlayer& SdlGame::sound() {
    if (!sound_) sound_.emplace(executableDir(), signals_.fd());
    return *sound_;
}

bool SdlGame::makeWindow(const WindowPlan& plan, std::string& error) {
    if (!window_.create(plan, error)) {
        error = "can't open the window: " + error;
        return false;
    }
    endWhenTheDisplayIsLost();
    return true;
}

void SdlGame::cutTo(const Rect& cut) {
    if (cut == kClientCut) window_.cutToClient();
}

void SdlGame::started() {
    SDL_StopTextInput();
    wait_.emplace(window_.sdl(), signals_.fd());
    sound_->watchWhileWaiting(wait_->displayFd(), [] { SDL_PumpEvents(); });
}

bool SdlGame::present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) {
    pump_ = true;  // drawing talks to the display, which may queue events
    // A window whose size has changed (maybe while a sound played) has a new
    // surface; its queued size change paints the whole frame into it, and
    // until then nothing is shown in the old one, which SDL refuses.
    if (window_.surfaceChanged()) return true;
    return window_.present(compositor, boxes, error);
}

Pumped SdlGame::pumpEvents(LoopEvents& events, std::string& error) {
    int handled = 0;
    while (pump_) {
        pump_ = false;
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            switch (e.type) {
            case SDL_QUIT: return Pumped::Ended;
            case SDL_KEYDOWN:
                keys_->taken(e.key);
                if (!events.keyDown(virtualKey(e.key.keysym.sym), modifierMask(e.key.keysym.mod))) return Pumped::Ended;
                break;
            case SDL_WINDOWEVENT:
                // A new size comes with a new window surface, painted whole.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !events.repaint(error)) return Pumped::Failed;
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (!events.presentAll(error)) return Pumped::Failed;
                    pump_ = true;
                }
                break;
            default: break;
            }
            if (++handled == kEventsPerTurn) {
                pump_ = true;  // the rest next turn
                return Pumped::Handled;
            }
        }
    }
    return Pumped::Handled;
}

}  // namespace morvaine
