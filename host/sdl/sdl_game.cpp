#include "host/sdl/sdl_game.h"

#include <SDL.h>

#include <string_view>
#include <vector>

#include "game/form1.h"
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
    if (!window_.create(scale, error)) {
        error = "can't open the window: " + error;
        return false;
    }
    endWhenTheDisplayIsLost();
    scene_.emplace(*pictures_);
    runtime_.emplace(*scene_, clock_, *sound_);

    runtime_->load();
    if (runtime_->windowCut() == kClientCut) window_.cutToClient();
    if (!paintAll(error)) return false;
    window_.show();
    keys_->heldAtFirstShow(window_.sdl());
    if (!window_.presentAll(*compositor_, error)) return false;
    probe_.firstFrame();
    runtime_->setSkipIdleTicks(!probe_.everyTick());
    SDL_StopTextInput();
    wait_.emplace(window_.sdl(), signals_.fd());
    sound_->watchWhileWaiting(wait_->displayFd(), [] { SDL_PumpEvents(); });
    return true;
}

bool SdlGame::paintAll(std::string& error) {
    // The background goes straight into the frame; only the part under the
    // sprites is kept, for repainting what they leave.
    compositor_ = window_.compositorFor(*scene_, error);
    if (!compositor_) return false;
    const FrameView frame = compositor_->target();
    if (!decodeBackground(pictures_->background, kSpriteArea, &frame, error)) return false;
    compositor_->paintAll();
    scene_->clearDirty();
    return true;
}

bool SdlGame::show(const std::vector<Rect>& boxes, std::string& error) {
    // A window whose size changed has a new surface: everything is painted
    // into it again.
    if (window_.surfaceChanged()) return paintAll(error) && window_.presentAll(*compositor_, error);
    return window_.present(*compositor_, boxes, error);
}

bool SdlGame::redraw() {
    const std::vector<Rect> boxes = compositor_->update();
    if (boxes.empty()) return false;
    show(boxes, drawError_);
    pump_ = true;  // drawing talks to the display, which may queue events
    return true;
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
            case SDL_KEYDOWN:
                keys_->taken(e.key);
                probe_.keyArrived();
                runtime_->keyDown(virtualKey(e.key.keysym.sym), modifierMask(e.key.keysym.mod));
                if (runtime_->ended() || signals_.arrived()) return true;
                probe_.keyShown(redraw());
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    if (!show({kClientRect}, error)) {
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
        if (!drawError_.empty()) {
            error = drawError_;
            return 1;
        }
        const std::uint64_t now = clock_.nowMs();
        while (const auto due = runtime_->takeDue(now)) {
            probe_.tickStarting(due->id, clock_.at(due->dueMs));
            runtime_->runTick(*due);
            redraw();
        }
        if (pump_) continue;
        const std::optional<std::uint64_t> due = runtime_->nextDue();
        pump_ = wait_->until(due ? std::optional(clock_.at(*due)) : std::nullopt);
    }
}

}  // namespace morvaine
