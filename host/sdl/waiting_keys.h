// Keeps the key-downs waiting in SDL's queue few, whatever the rate they
// come at, by leaving out, as they arrive, those the rules would drop
// anyway, by their role in the rules' table (game/key_roles.h): keys with
// no role; a second Esc while one waits (the first ends the game); a second
// F1 or F2 while one waits (the first starts the only game); and Left and
// Right beyond kMostMoves waiting (a step makes the porter busy for 400 ms,
// and the rules drop the presses that come meanwhile). Every other key-down
// waits and comes in order.
#pragma once

#include <SDL.h>

namespace morvaine {

class WaitingKeys {
public:
    static constexpr int kMostMoves = 64;

    // Starts filtering SDL's events; only one at a time.
    WaitingKeys();
    ~WaitingKeys();
    WaitingKeys(const WaitingKeys&) = delete;
    WaitingKeys& operator=(const WaitingKeys&) = delete;

    // Call for each key-down taken from SDL's queue.
    void taken(const SDL_KeyboardEvent& key);

private:
    static int filter(void* self, SDL_Event* event);
    bool keep(const SDL_KeyboardEvent& key);

    int escapes_ = 0, starts_ = 0, moves_ = 0;
};

}  // namespace morvaine
