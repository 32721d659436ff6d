#include "host/sdl/waiting_keys.h"

#include "game/keys.h"
#include "host/sdl/keymap.h"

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
