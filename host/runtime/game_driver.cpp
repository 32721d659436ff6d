/*
 * Lets the runtime run one handler at a time, then has the compositor repaint what it changed and
 * the screen present those boxes. Painting and presenting need start to have set the screen and
 * built the compositor. A failed present leaves its message in presentError_, which also serves as
 * the flag that stops further ticks.
 */
#include "host/runtime/game_driver.h"

namespace morvaine {

GameDriver::GameDriver(const ScenePictures& pictures, Clock& clock, SoundPlayer& sound)
    : scene_(pictures), runtime_(scene_, clock, sound) {}

bool GameDriver::start(Screen& screen, std::string& error) {
    if (screen_) {
        error = "the game has started already";
        return false;
    }
    // Set before any step that can fail, so a start that failed can't be called again either.
    screen_ = &screen;
    runtime_.load();
    if (const std::optional<Rect> cut = runtime_.windowCut()) screen.cutTo(*cut);
    if (!repaint(error)) return false;
    screen.beforeFirstPresent();
    return presentAll(error);
}

void GameDriver::load() { runtime_.load(); }

bool GameDriver::repaint(std::string& error) {
    std::optional<FrameView> target;
    if (!screen_->frameTarget(target, error)) return false;
    if (target)
        compositor_.emplace(scene_, *target);
    else
        compositor_.emplace(scene_);
    if (!screen_->paintBackground(compositor_->target(), error)) return false;
    compositor_->paintAll();
    // The full paint has covered every mark, so the next update need not draw them again.
    scene_.clearDirty();
    return true;
}

bool GameDriver::presentAll(std::string& error) { return screen_->present(*compositor_, {kClientRect}, error); }

bool GameDriver::showChanges(bool& goOn) {
    // Asked before painting: once the game or host is ending, the handler's changes stay
    // unpainted.
    goOn = !runtime_.ended() && presentError_.empty() && !(hooks_.ending && hooks_.ending());
    bool drew = false;
    if (goOn && compositor_) {
        const std::vector<Rect> boxes = compositor_->update();
        drew = !boxes.empty();
        if (drew && !screen_->present(*compositor_, boxes, presentError_)) {
            // An empty message would read as no failure, and ticks would go on.
            if (presentError_.empty()) presentError_ = "the frame could not be shown";
            goOn = false;
        }
    }
    if (hooks_.afterHandler) hooks_.afterHandler();
    return drew;
}

bool GameDriver::keyDown(std::uint16_t keyCode, std::uint16_t shift) {
    runtime_.keyDown(keyCode, shift);
    bool goOn = true;
    return showChanges(goOn);
}

void GameDriver::runTick(const TimerBank::Due& due, bool& goOn) {
    if (hooks_.tickStarting) hooks_.tickStarting(due);
    ++ticks_;
    runtime_.runTick(due);
    showChanges(goOn);
}

void GameDriver::deliverDue(std::uint64_t nowMs) {
    if (!presentError_.empty()) return;
    bool goOn = true;
    // Taking a timer moves its due time one interval past nowMs, so a late timer runs once here,
    // not once per missed interval.
    while (goOn)
        if (const std::optional<TimerBank::Due> due = runtime_.takeDue(nowMs))
            runTick(*due, goOn);
        else
            break;
}

void GameDriver::advanceTo(VirtualClock& clock, std::uint64_t ms) {
    bool goOn = presentError_.empty();
    while (goOn) {
        const std::optional<std::uint64_t> due = runtime_.nextDue();
        if (!due || *due > ms) break;
        // The clock is never set back. If a sound took it to 350, a tick due at 100 runs at 350
        // and the timer's next one counts from there.
        if (*due > clock.nowMs()) clock.set(*due);
        const std::optional<TimerBank::Due> taken = runtime_.takeDue(clock.nowMs());
        if (!taken) break;
        runTick(*taken, goOn);
    }
    if (ms > clock.nowMs()) clock.set(ms);
}

}  // namespace morvaine
