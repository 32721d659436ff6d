// What the game asks of the X display beyond SDL: its own line when the
// display goes away, and no key-up events, which the game doesn't use.
#pragma once

#include <SDL.h>

namespace morvaine {

// From now on a lost display connection (the X server ended or crashed)
// ends the program with "morvaine: lost the display" and status 1, in
// place of Xlib's own words.
void endWhenTheDisplayIsLost();

// Stops the X server from sending the window key-ups. SDL looks through
// every event it holds for an auto-repeat at each key-up, which under a
// flood of keys costs time that grows with the flood until the game can
// never catch up; with no key-ups each event costs the same.
void dropKeyUps(SDL_Window* window);

}  // namespace morvaine
