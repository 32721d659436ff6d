// What the game asks of the X display beyond SDL: its own line when the
// display goes away, no key-up events, which the game doesn't use once no
// key held at the start is still down, and which keys are held down.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>
#include <vector>

namespace morvaine {

// The displays the environment names, for a message when none could be
// opened: " (DISPLAY=:67)", " (DISPLAY is not set)"; printable and cut.
std::string displaysNamed();

// From now on a lost display connection (the X server ended or crashed)
// ends the program with "morvaine: lost the display" and status 1, in
// place of Xlib's own words.
void endWhenTheDisplayIsLost();

// Stops the X server from sending the window key-ups. SDL looks through
// every event it holds for an auto-repeat at each key-up, which under a
// flood of keys costs time that grows with the flood until the game can
// never catch up; with no key-ups each event costs the same.
void dropKeyUps(SDL_Window* window);

// For each of the keys (X keysym names: "Escape", "F1"), its X keycode if
// it is held down on the window's keyboard now, else 0; all 0 where the
// display isn't X11's.
std::vector<unsigned> heldKeycodes(SDL_Window* window, const std::vector<const char*>& keysyms);

// The keycode of the key released, when the display's event (an SDL system
// event) is a key-up; else 0.
unsigned releasedKeycode(const SDL_SysWMmsg& message);

}  // namespace morvaine
