// How big the window is drawn and where it goes on the screen: a whole
// scale factor for crisp pixels, within the part of the screen windows may
// take, and centred there.
#pragma once

#include <optional>
#include <string>

namespace morvaine {

struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowPlace {
    int x = 0, y = 0;
};

// The screen, and the part of it windows may take: without the panels and
// docks of a desktop (its work area); empty where the desktop names none.
struct ScreenAreas {
    ScreenArea screen;
    ScreenArea workArea;
};

// The largest whole factor at which a window of the client's size takes at
// most three fifths of the screen's width and of its height; at least 1.
int defaultScale(int screenWidth, int screenHeight);

// The largest whole factor, at most the one asked for, at which a window of
// the client's size fits an area of the screen this big; at least 1.
int fittingScale(int asked, int areaWidth, int areaHeight);

// Centred in the area along each axis where the window fits, else at the
// area's left or top edge.
WindowPlace placeOnScreen(const ScreenArea& area, int width, int height);

// The window as the game opens it: its scale, its place, and the line that
// says a --scale was lowered (without the program's name; empty when none
// was). A window larger than the work area would be seen in part and cost
// as much as it all (12624 x 7584 pixels at 16, 377 MiB).
struct WindowPlan {
    int scale = 1;
    WindowPlace place;
    std::string lowered;
};

// The scale asked for (none: the screen's default), fitted to the work area
// and centred in it.
WindowPlan planWindow(std::optional<int> asked, const ScreenAreas& areas);

}  // namespace morvaine
