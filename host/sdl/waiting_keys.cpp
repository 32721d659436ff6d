#include "host/sdl/waiting_keys.h"

#include <array>
#include <vector>

#include "game/keys.h"
#include "host/sdl/keymap.h"
#include "host/sdl/x11_display.h"

namespace morvaine {

namespace {

enum class Kind { Ignored, Escape, Start, Move };

Kind kindOf(const SDL_KeyboardEvent& key) {
    switch (virtualKey(key.keysym.sym)) {
    case kKeyEscape: return Kind::Escape;
    case kKeyF1:
    case kKeyF2: return Kind::Start;
    case kKeyLeft:
    case kKeyRight: return Kind::Move;
    default: return Kind::Ignored;
    }
}

struct GameKey {
    std::uint16_t vk;
    const char* keysym;  // X's name for it
};

// The keys the rules answer to.
constexpr auto kGameKeys = std::to_array<GameKey>({
    {kKeyEscape, "Escape"},
    {kKeyF1, "F1"},
    {kKeyF2, "F2"},
    {kKeyLeft, "Left"},
    {kKeyRight, "Right"},
});

// The key's bit in a mask over kGameKeys; 0 for any other key.
std::uint32_t bitOf(const SDL_KeyboardEvent& key) {
    const std::uint16_t vk = virtualKey(key.keysym.sym);
    for (std::size_t i = 0; i < kGameKeys.size(); ++i)
        if (kGameKeys[i].vk == vk) return 1u << i;
    return 0;
}

}  // namespace

void WaitingKeys::heldAtFirstShow(SDL_Window* window) {
    window_ = window;
    std::vector<const char*> names;
    names.reserve(kGameKeys.size());
    for (const GameKey& k : kGameKeys) names.push_back(k.keysym);
    heldCodes_ = heldKeycodes(window, names);
    for (std::size_t i = 0; i < heldCodes_.size(); ++i)
        if (heldCodes_[i] != 0) held_ |= 1u << i;
    if (held_ == 0) {
        dropKeyUps(window);
        return;
    }
    // The display's own key-ups: SDL tells of none for a key whose press it
    // hasn't seen.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

WaitingKeys::WaitingKeys() { SDL_SetEventFilter(&WaitingKeys::filter, this); }

WaitingKeys::~WaitingKeys() { SDL_SetEventFilter(nullptr, nullptr); }

// SDL calls it on the thread that reads the display, the game's own.
int WaitingKeys::filter(void* self, SDL_Event* event) {
    auto* keys = static_cast<WaitingKeys*>(self);
    if (event->type == SDL_SYSWMEVENT) {
        if (event->syswm.msg) keys->released(releasedKeycode(*event->syswm.msg));
        return 0;
    }
    if (event->type != SDL_KEYDOWN) return 1;
    return keys->keep(event->key) ? 1 : 0;
}

void WaitingKeys::released(unsigned keycode) {
    if (held_ == 0 || keycode == 0) return;
    for (std::size_t i = 0; i < heldCodes_.size(); ++i)
        if (heldCodes_[i] == keycode) held_ &= ~(1u << i);
    if (held_ != 0) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    dropKeyUps(window_);
}

bool WaitingKeys::keep(const SDL_KeyboardEvent& key) {
    if ((held_ & bitOf(key)) != 0) return false;
    switch (kindOf(key)) {
    case Kind::Ignored: return false;
    case Kind::Escape: return escapes_ == 0 && ++escapes_ > 0;
    case Kind::Start: return starts_ == 0 && ++starts_ > 0;
    case Kind::Move: return moves_ < kMostMoves && ++moves_ > 0;
    }
    return true;
}

void WaitingKeys::taken(const SDL_KeyboardEvent& key) {
    switch (kindOf(key)) {
    case Kind::Ignored: break;
    case Kind::Escape: escapes_ = escapes_ > 0 ? escapes_ - 1 : 0; break;
    case Kind::Start: starts_ = starts_ > 0 ? starts_ - 1 : 0; break;
    case Kind::Move: moves_ = moves_ > 0 ? moves_ - 1 : 0; break;
    }
}

}  // namespace morvaine
