// On an X screen whose default visual SDL can't draw a window surface in
// (30-bit deep colour, for one), a visual of 8 bits a channel that the
// screen also offers.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace morvaine {

// The id, as SDL_HINT_VIDEO_X11_WINDOW_VISUALID takes it, of a TrueColor
// visual of depth 24 or 32 with 8-bit red, green and blue on the window's
// screen; none when the window isn't on X or the screen has none (an 8-bit
// palette screen).
std::optional<std::string> trueColourVisual(SDL_Window* window);

}  // namespace morvaine
