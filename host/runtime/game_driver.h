// The one way every host drives the game. It owns the scene, the runtime and
// the compositor, starts them up in the order the game expects, delivers
// key-downs and due ticks one handler at a time, and after each handler
// paints what changed and hands those boxes to the host's Screen.
//
// A host supplies a Clock, a SoundPlayer and a Screen, and does its own
// waiting:
//
//   GameDriver driver(pictures, clock, sound);
//   driver.scene().setFlagListener(...);      // optional, before start
//   if (!driver.start(screen, error)) ...;     // load, paint, first present
//   until driver.ended():
//       wait for a key-down or until driver.nextWake();
//       driver.keyDown(keyCode, shift);        // for each key-down
//       driver.deliverDue(clock.nowMs());      // the ticks due by now
//
// On a virtual clock, advanceTo delivers each tick at its own due time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/runtime.h"
#include "host/runtime/virtual_clock.h"
#include "scene/compositor.h"
#include "scene/picture.h"
#include "scene/rect.h"
#include "scene/scene.h"

namespace morvaine {

// Where a host shows the frame. Only present is required; the other steps of
// start-up have defaults that suit a host painting into a frame of the
// driver's own.
class Screen {
public:
    virtual ~Screen() = default;

    // Sends these boxes of the compositor's frame to the player's screen;
    // false, with a message, when that fails. Never called with no boxes.
    virtual bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) = 0;

    // The steps of start-up, in the order they are called.
    // 1. The rules have cut the window to this rectangle of the client area.
    virtual void cutTo(const Rect& /*cut*/) {}
    // 2. Where the compositor paints, at start and at each repaint: pixels
    //    of the host's own (a window's surface), or none for a frame of the
    //    compositor's own. False, with a message, when there is nowhere.
    virtual bool frameTarget(std::optional<FrameView>& target, std::string& /*error*/) {
        target.reset();
        return true;
    }
    // 3. Before the frame is painted: the desktop decodes the background
    //    straight into it here. The compositor then paints the scene's
    //    background picture and the sprites over it.
    virtual bool paintBackground(FrameView /*frame*/, std::string& /*error*/) { return true; }
    // 4. Once, the frame painted, before its first present.
    virtual void beforeFirstPresent() {}
};

// What a host's loop may want to see or stop; each may be left empty.
struct DriverHooks {
    // Before each tick's handler, with the timer and its due time.
    std::function<void(const TimerBank::Due&)> tickStarting;
    // Asked after each handler, before its boxes are presented: true when
    // the host is ending (an end signal came). Then nothing more is
    // presented or delivered in that call.
    std::function<bool()> ending;
    // After each handler and the present of what it changed, whatever it
    // changed.
    std::function<void()> afterHandler;
};

class GameDriver {
public:
    // The scene starts with every sprite visible and every timer off.
    GameDriver(const ScenePictures& pictures, Clock& clock, SoundPlayer& sound);
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Before start: a flag listener on the scene, the runtime's idle-tick
    // switch, the hooks.
    Scene& scene() { return scene_; }
    Runtime& runtime() { return runtime_; }
    const Runtime& runtime() const { return runtime_; }
    DriverHooks& hooks() { return hooks_; }

    // The whole start-up, once: the load notice, the window cut, the frame
    // painted, the scene's marks cleared, the whole client area presented.
    // False, with a message, when the game can't be shown.
    bool start(Screen& screen, std::string& error);
    // Only the load notice, with no screen and nothing painted: for the
    // tests, which paint the scene themselves. Use this or start.
    void load();
    // After start: paints the whole frame again in a new frame target (the
    // window's surface has changed), without presenting it.
    bool repaint(std::string& error);
    // After start: presents the whole client area again (the window was
    // uncovered).
    bool presentAll(std::string& error);

    // A key-down now, then the present of what it changed. Tells whether it
    // changed anything on screen.
    bool keyDown(std::uint16_t keyCode, std::uint16_t shift);
    // Real clock: every tick due at nowMs, each timer once however often it
    // came due meanwhile (one now for all); its next tick falls an interval
    // on. Stops early when the game or the host ends or a present fails.
    void deliverDue(std::uint64_t nowMs);
    // Virtual clock (the one the driver runs on): every tick due up to ms,
    // each at its own due time, the clock moved to it; then the clock moved
    // to ms, or left later if a sound took it past.
    void advanceTo(VirtualClock& clock, std::uint64_t ms);

    // When the next tick is due; none with no timer on or once ended.
    std::optional<std::uint64_t> nextWake() const { return runtime_.nextDue(); }
    bool ended() const { return runtime_.ended(); }
    // Why a present failed; empty while none has. After a failure nothing
    // more is presented or delivered.
    const std::string& presentError() const { return presentError_; }
    // The ticks delivered so far.
    std::uint64_t ticks() const { return ticks_; }
    // After start: the compositor painting the frame.
    const Compositor& compositor() const { return *compositor_; }

private:
    void runTick(const TimerBank::Due& due, bool& goOn);
    // After each handler: presents what it changed, unless the game or the
    // host is ending. Tells whether it drew, and whether to go on.
    bool showChanges(bool& goOn);

    Scene scene_;
    Runtime runtime_;
    std::optional<Compositor> compositor_;
    Screen* screen_ = nullptr;
    DriverHooks hooks_;
    std::string presentError_;
    std::uint64_t ticks_ = 0;
};

}  // namespace morvaine
