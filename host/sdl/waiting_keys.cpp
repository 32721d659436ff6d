#include "host/sdl/waiting_keys.h"

#include <optional>
#include <string>
#include <vector>

#include "game/key_roles.h"
#include "host/sdl/keymap.h"
#include "host/sdl/x11_display.h"

namespace morvaine {

namespace {

enum class Kind { Ignored, Escape, Start, Move };

// The rules' role of the key decides; a key with none does nothing.
Kind kindOf(const SDL_KeyboardEvent& key) {
    const std::optional<KeyRole> role = keyRole(virtualKey(key.keysym.sym));
    if (!role) return Kind::Ignored;
    switch (*role) {
    case KeyRole::End: return Kind::Escape;
    case KeyRole::GameA:
    case KeyRole::GameB: return Kind::Start;
    case KeyRole::Left:
    case KeyRole::Right: return Kind::Move;
    case KeyRole::Count: break;
    }
    return Kind::Ignored;
}

// The key's bit in a mask over the rules' key roles; 0 for a key with none.
std::uint32_t bitOf(const SDL_KeyboardEvent& key) {
    const std::optional<KeyRole> role = keyRole(virtualKey(key.keysym.sym));
    return role ? 1u << static_cast<unsigned>(*role) : 0;
}

}  // namespace

void WaitingKeys::heldAtFirstShow(SDL_Window* window) {
    window_ = window;
    // X names these keys as SDL does.
    std::vector<std::string> keysyms;
    keysyms.reserve(kKeyRoles.size());
    for (const KeyRoleInfo& k : kKeyRoles) keysyms.emplace_back(SDL_GetKeyName(sdlKeycode(k.keyCode)));
    std::vector<const char*> names;
    names.reserve(keysyms.size());
    for (const std::string& k : keysyms) names.push_back(k.c_str());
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
