#include "host/sdl/sdl_game.h"

#include <SDL.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "game/client_cut.h"
#include "host/sdl/keymap.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/x11_display.h"
#include "scene/decoding/picture_decoder.h"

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

bool SdlGame::start(std::optional<int> scale, std::string& error) {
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
    pictures_ = std::make_unique<ScenePictures>();
    if (!decodeSpritePictures(*pictures_, error)) return false;

    sound_.emplace(executableDir(), signals_.fd());
    const WindowPlan plan = planWindow(scale, SdlWindow::screenAreas());
    if (!plan.lowered.empty()) std::fprintf(stderr, "morvaine: %s\n", plan.lowered.c_str());
    if (!window_.create(plan, error)) {
        error = "can't open the window: " + error;
        return false;
    }
    endWhenTheDisplayIsLost();
    driver_.emplace(*pictures_, clock_, *sound_);
    driver_->hooks().tickStarting = [this](const TimerBank::Due& due) {
        probe_.tickStarting(due.id, clock_.at(due.dueMs));
    };
    driver_->hooks().ending = [this] { return signals_.arrived(); };
    if (!driver_->start(*this, error)) return false;
    probe_.firstFrame();
    driver_->runtime().setSkipIdleTicks(!probe_.everyTick());
    SDL_StopTextInput();
    wait_.emplace(window_.sdl(), signals_.fd());
    sound_->watchWhileWaiting(wait_->displayFd(), [] { SDL_PumpEvents(); });
    return true;
}

void SdlGame::cutTo(const Rect& cut) {
    if (cut == kClientCut) window_.cutToClient();
}

// Only the part of the background under the sprites is kept, for repainting
// what they leave.
bool SdlGame::paintBackground(FrameView frame, std::string& error) {
    return decodeBackground(pictures_->background, kSpriteArea, &frame, error);
}

bool SdlGame::present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) {
    pump_ = true;  // drawing talks to the display, which may queue events
    // A window whose size has changed (maybe while a sound played) has a new
    // surface; its queued size change paints the whole frame into it, and
    // until then nothing is shown in the old one, which SDL refuses.
    if (window_.surfaceChanged()) return true;
    return window_.present(compositor, boxes, error);
}

bool SdlGame::handleEvents(std::string& error, bool& failed) {
    int handled = 0;
    while (pump_) {
        pump_ = false;
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            switch (e.type) {
            case SDL_QUIT: return true;
            case SDL_KEYDOWN: {
                keys_->taken(e.key);
                probe_.keyArrived();
                const bool drew = driver_->keyDown(virtualKey(e.key.keysym.sym), modifierMask(e.key.keysym.mod));
                if (driver_->ended() || signals_.arrived()) return true;
                probe_.keyShown(drew);
                break;
            }
            case SDL_WINDOWEVENT:
                // A new size comes with a new window surface, painted whole.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !driver_->repaint(error)) {
                    failed = true;
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (!driver_->presentAll(error)) {
                        failed = true;
                        return true;
                    }
                    pump_ = true;
                }
                break;
            default: break;
            }
            if (++handled == kEventsPerTurn) {
                pump_ = true;  // the rest next turn
                return false;
            }
        }
    }
    return false;
}

int SdlGame::loop(std::string& error) {
    for (;;) {
        bool failed = false;
        if (handleEvents(error, failed)) return failed ? 1 : 0;
        if (signals_.arrived()) return 0;
        if (!driver_->presentError().empty()) {
            error = driver_->presentError();
            return 1;
        }
        driver_->deliverDue(clock_.nowMs());
        if (pump_) continue;
        const std::optional<std::uint64_t> due = driver_->nextWake();
        pump_ = wait_->until(due ? std::optional(clock_.at(*due)) : std::nullopt);
    }
}

}  // namespace morvaine
