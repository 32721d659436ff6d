// Start-up in the order the game expects: the window, not yet shown; the
// scene with every sprite visible and the timers off; the load notice; the
// window shown centred; then the event loop until the program ends.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "host/event_wait.h"
#include "host/game_window.h"
#include "host/keymap.h"
#include "host/loop_probe.h"
#include "host/quiet_stderr.h"
#include "host/runtime.h"
#include "host/sdl_sound.h"
#include "scene/picture_decoder.h"

namespace morvaine {
namespace {

class SteadyClock final : public Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    std::uint64_t nowMs() override {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_).count());
    }
    TimePoint at(std::uint64_t ms) const { return epoch_ + std::chrono::milliseconds(ms); }

private:
    TimePoint epoch_ = std::chrono::steady_clock::now();
};

// SDL falls back to drivers that draw nowhere a person can see.
bool seenByAPerson(std::string_view driver) { return driver != "offscreen" && driver != "dummy" && driver != "evdev"; }

std::string executableDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "morvaine: %s\n", message.c_str());
    SDL_Quit();
    return 1;
}

int run() {
    // A game that is left standing should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    int started = 0;
    {
        QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO);
    }
    if (started != 0) return fail(std::string("no display to open the window on: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !seenByAPerson(driver)) return fail("no display to open the window on");

    auto pictures = std::make_unique<ScenePictures>();
    std::string error;
    if (!decodeSpritePictures(*pictures, error)) return fail(error);

    // Declared before the window, so that at the end the window goes first.
    SdlSound sound(executableDir());
    GameWindow window;
    if (!window.create(error)) return fail("can't open the window: " + error);

    Scene scene(*pictures);
    SteadyClock clock;
    Runtime runtime(scene, clock, sound);

    runtime.load();
    if (runtime.windowCut() == Rect{3, 22, kClientWidth, kClientHeight}) window.cutToClient();
    // The background goes straight into the frame; only the part under the
    // sprites is kept, for repainting what they leave.
    std::unique_ptr<Compositor> compositor;
    const auto paintAll = [&] {
        compositor = window.compositorFor(scene);
        const FrameView frame = compositor->target();
        if (!decodeBackground(pictures->background, kSpriteArea, &frame, error)) return false;
        compositor->paintAll();
        scene.clearDirty();
        return true;
    };
    if (!paintAll()) return fail(error);
    window.show();
    window.presentAll(*compositor);
    LoopProbe probe;
    probe.firstFrame();
    runtime.setSkipIdleTicks(!probe.everyTick());
    SDL_StopTextInput();

    EventWait wait(window.sdl());
    bool pump = true;  // events may be waiting in SDL or in the display connection
    // Shows what the handler changed; tells whether there was anything.
    const auto redraw = [&] {
        const std::vector<Rect> boxes = compositor->update();
        if (boxes.empty()) return false;
        window.present(*compositor, boxes);
        pump = true;  // drawing talks to the display, which may queue events
        return true;
    };

    for (;;) {
        while (pump) {
            pump = false;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                case SDL_QUIT: return 0;
                case SDL_KEYDOWN:
                    probe.keyArrived();
                    runtime.keyDown(virtualKey(e.key.keysym.sym), modifierMask(e.key.keysym.mod));
                    if (runtime.ended()) return 0;
                    probe.keyShown(redraw());
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !paintAll())  // a new window surface
                        return fail(error);
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        window.presentAll(*compositor);
                        pump = true;
                    }
                    break;
                default: break;
                }
            }
        }
        const std::uint64_t now = clock.nowMs();
        while (const auto due = runtime.takeDue(now)) {
            probe.tickStarting(due->id, clock.at(due->dueMs));
            runtime.runTick(*due);
            redraw();
        }
        if (pump) continue;
        const std::optional<std::uint64_t> due = runtime.nextDue();
        pump = wait.until(due ? std::optional(clock.at(*due)) : std::nullopt);
    }
}

}  // namespace
}  // namespace morvaine

int main(int, char**) {
    const int status = morvaine::run();
    SDL_Quit();
    return status;
}
