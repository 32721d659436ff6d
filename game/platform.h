// What the game rules ask of the host: the window's shape, the sprites'
// flags, the timers, the sound and the end. The rules never draw, never
// poll and never read a flag back.
#pragma once

#include <string_view>

#include "game/timer_table.h"
#include "scene/sprite_sets.h"

namespace morvaine {

class Platform {
public:
    virtual ~Platform() = default;

    // Keep only the rectangle (left, top)-(right, bottom) of the window seen,
    // in pixels from its outer top-left corner, right and bottom excluded.
    virtual void cutWindow(int left, int top, int right, int bottom) = 0;
    virtual void show(SetId set, int index) = 0;
    virtual void hide(SetId set, int index) = 0;
    virtual void timerOn(TimerId id) = 0;
    virtual void timerOff(TimerId id) = 0;
    // Returns when the sound has played to its end, or at once when it can't
    // be played.
    virtual void playSoundAndWait(std::string_view path) = 0;
    // No handler runs after this.
    virtual void endProgram() = 0;
};

}  // namespace morvaine
