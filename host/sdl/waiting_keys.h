// Keeps the key-downs waiting in SDL's queue few, whatever the rate they
// come at, by leaving out, as they arrive, those the rules would drop
// anyway, by their role in the rules' table (game/key_roles.h): keys with
// no role; a second Esc while one waits (the first ends the game); a second
// F1 or F2 while one waits (the first starts the only game); and Left and
// Right beyond kMostMoves waiting (a step makes the porter busy for 400 ms,
// and the rules drop the presses that come meanwhile). Every other key-down
// waits and comes in order.
//
// A key held down already when the window was first shown is not pressed
// in the game: its key-downs (a keyboard repeats a held key, and the window
// gets them once it has the focus) are left out until it is released; the
// next press counts as usual. Until then the window takes the display's
// key-ups, to see the release; after that, none (x11_display.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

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
    // Call once the window has been shown: notes the game's keys held down.
    void heldAtFirstShow(SDL_Window* window);

private:
    static int filter(void* self, SDL_Event* event);
    bool keep(const SDL_KeyboardEvent& key);
    void released(unsigned keycode);

    int escapes_ = 0, starts_ = 0, moves_ = 0;
    SDL_Window* window_ = nullptr;
    std::vector<unsigned> heldCodes_;  // one a key role (game/key_roles.h): its X keycode if held at the show
    std::uint32_t held_ = 0;           // one bit a row: held since before the show, not yet released
};

}  // namespace morvaine
