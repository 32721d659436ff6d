#include "host/sdl/waiting_keys.h"

#include <optional>

#include "game/key_roles.h"
#include "host/sdl/keymap.h"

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

}  // namespace

WaitingKeys::WaitingKeys() { SDL_SetEventFilter(&WaitingKeys::filter, this); }

WaitingKeys::~WaitingKeys() { SDL_SetEventFilter(nullptr, nullptr); }

// SDL calls it on the thread that reads the display, the game's own.
int WaitingKeys::filter(void* self, SDL_Event* event) {
    if (event->type != SDL_KEYDOWN) return 1;
    return static_cast<WaitingKeys*>(self)->keep(event->key) ? 1 : 0;
}

bool WaitingKeys::keep(const SDL_KeyboardEvent& key) {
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
