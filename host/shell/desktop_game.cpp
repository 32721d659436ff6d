/*
 * Joins the window host, the rules' driver and the clock into one game. start builds them in
 * order, and loop then repeats the same round: pump events, deliver due ticks, sleep. After each
 * step that can end the game or fail to draw, outcome decides whether the round goes on. start
 * must have succeeded before loop, which uses the driver made there.
 */
#include "host/shell/desktop_game.h"

#include "scene/decoding/picture_decoder.h"

namespace morvaine {

bool DesktopGame::start(std::optional<int> scale, std::string& error) {
    if (!host_.openDisplay(error)) return false;
    pictures_ = std::make_unique<ScenePictures>();
    if (!decodeSpritePictures(*pictures_, error)) return false;
    SoundPlayer& sound = host_.sound();
    const WindowPlan plan = planWindow(scale, host_.screenAreas());
    if (!plan.lowered.empty()) terminal_.notice("morvaine: " + plan.lowered + "\n");
    if (!host_.makeWindow(plan, error)) return false;
    driver_.emplace(*pictures_, clock_, sound);
    // The hooks are set before the driver starts.
    driver_->hooks().tickStarting = [this](const TimerBank::Due& due) {
        probe_.tickStarting(due.id, clock_.at(due.dueMs));
    };
    driver_->hooks().ending = [this] { return host_.endAsked(); };
    if (!driver_->start(*this, error)) return false;
    probe_.firstFrame();
    driver_->runtime().setSkipIdleTicks(!probe_.everyTick());
    host_.started();
    return true;
}

// Only the part of the background under the sprites is kept, for repainting
// what they leave; the rest goes straight into the frame.
bool DesktopGame::paintBackground(FrameView frame, std::string& error) {
    return decodeBackground(pictures_->background, kSpriteArea, &frame, error);
}

bool DesktopGame::keyDown(std::uint16_t keyCode, std::uint16_t shift) {
    if (ending()) return false;
    probe_.keyArrived();
    const bool drew = driver_->keyDown(keyCode, shift);
    // The key itself may have ended the game; the probe is then not told of a key shown.
    if (ending()) return false;
    probe_.keyShown(drew);
    return true;
}

std::optional<int> DesktopGame::outcome(std::string& error) const {
    // Ending comes first, so a failed present during an ending still gives status 0.
    if (ending()) return 0;
    if (!driver_->presentError().empty()) {
        error = driver_->presentError();
        return 1;
    }
    return std::nullopt;
}

int DesktopGame::loop(std::string& error) {
    for (;;) {
        switch (host_.pumpEvents(*this, error)) {
        case Pumped::Ended: return 0;
        case Pumped::Failed: return 1;
        case Pumped::Handled: break;
        }
        if (const std::optional<int> status = outcome(error)) return *status;
        driver_->deliverDue(clock_.nowMs());
        // Asked again, because the ticks just delivered may have ended the game or failed to
        // present.
        if (const std::optional<int> status = outcome(error)) return *status;
        // Events that came meanwhile are handled before any sleep.
        if (host_.eventsWaiting()) continue;
        const std::optional<std::uint64_t> due = driver_->nextWake();
        // With no wake time from the driver, the wait is given no deadline.
        host_.waitUntil(due ? std::optional(clock_.at(*due)) : std::nullopt);
    }
}

}  // namespace morvaine
