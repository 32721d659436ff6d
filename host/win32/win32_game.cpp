#include "host/win32/win32_game.h"

#include <windows.h>

#include "host/win32/console_text.h"
#include "host/win32/program_folder.h"
#include "scene/decoding/picture_decoder.h"

namespace morvaine {

namespace {

// Messages handled in one turn of the loop at most: in a flood of keys the
// timers still get their turn.
constexpr int kMessagesPerTurn = 256;

}  // namespace

bool Win32Game::start(std::optional<int> scale, std::string& error) {
    pictures_ = std::make_unique<ScenePictures>();
    if (!decodeSpritePictures(*pictures_, error)) return false;
    sound_.emplace(programFolder(), [this] { return window_.pumpEndRequests(); });
    const auto onKey = [this](std::uint16_t keyCode, std::uint16_t shift) {
        if (!driver_ || ending()) return;
        probe_.keyArrived();
        probe_.keyShown(driver_->keyDown(keyCode, shift));
    };
    const WindowPlan plan = planWindow(scale, Win32Window::screenAreas());
    if (!plan.lowered.empty()) sayText("morvaine: " + plan.lowered + "\n", TextKind::Notice);
    if (!window_.create(plan, onKey, error)) return false;
    driver_.emplace(*pictures_, clock_, *sound_);
    driver_->hooks().ending = [this] { return window_.endAsked(); };
    driver_->hooks().tickStarting = [this](const TimerBank::Due& due) {
        probe_.tickStarting(due.id, clock_.at(due.dueMs));
    };
    if (!driver_->start(*this, error)) return false;
    probe_.firstFrame();
    driver_->runtime().setSkipIdleTicks(!probe_.everyTick());
    return true;
}

// Only the part of the background under the sprites is kept, for repainting
// what they leave; the rest goes straight into the frame.
bool Win32Game::paintBackground(FrameView frame, std::string& error) {
    return decodeBackground(pictures_->background, kSpriteArea, &frame, error);
}

int Win32Game::loop(std::string& error) {
    for (;;) {
        MSG m;
        for (int handled = 0; handled < kMessagesPerTurn && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++handled) {
            if (m.message == WM_QUIT) return 0;
            DispatchMessageW(&m);  // key-downs go to the driver from the window
            if (ending()) return 0;
        }
        driver_->deliverDue(clock_.nowMs());
        if (ending()) return 0;
        if (!driver_->presentError().empty()) {
            error = driver_->presentError();
            return 1;
        }
        const std::optional<std::uint64_t> due = driver_->nextWake();
        wake_.until(due ? std::optional(clock_.at(*due)) : std::nullopt);
    }
}

}  // namespace morvaine
