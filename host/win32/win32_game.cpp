#include "host/win32/win32_game.h"

#include <windows.h>

#include "host/win32/program_folder.h"

namespace morvaine {

namespace {

// Messages handled in one turn of the loop at most: in a flood of keys the
// timers still get their turn.
constexpr int kMessagesPerTurn = 256;

}  // namespace

SoundPlayer& Win32Game::sound() {
    if (!sound_) sound_.emplace(programFolder(), [this] { return window_.pumpEndRequests(); });
    return *sound_;
}

// Key-downs reach the window procedure only as the loop dispatches them.
bool Win32Game::makeWindow(const WindowPlan& plan, std::string& error) {
    const auto onKey = [this](std::uint16_t keyCode, std::uint16_t shift) {
        if (events_ && !endAsked() && !events_->keyDown(keyCode, shift)) keysEnded_ = true;
    };
    return window_.create(plan, onKey, error);
}

Pumped Win32Game::pumpEvents(LoopEvents& events, std::string& /*error*/) {
    events_ = &events;
    Pumped pumped = Pumped::Handled;
    MSG m;
    for (int handled = 0; handled < kMessagesPerTurn && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++handled) {
        if (m.message != WM_QUIT) DispatchMessageW(&m);  // key-downs go to the game from the window
        if (m.message == WM_QUIT || endAsked()) {
            pumped = Pumped::Ended;
            break;
        }
    }
    events_ = nullptr;
    return pumped;
}

}  // namespace morvaine
