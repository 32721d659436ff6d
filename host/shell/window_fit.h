// How big the window is drawn and where it goes on the screen: a whole
// scale factor for crisp pixels, and a place that keeps the top-left corner
// on the screen.
#pragma once

namespace morvaine {

struct ScreenArea {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowPlace {
    int x = 0, y = 0;
};

// The largest whole factor at which a window of the client's size takes at
// most three fifths of the screen's width and of its height; at least 1.
int defaultScale(int screenWidth, int screenHeight);

// The largest whole factor, at most the one asked for, at which a window of
// the client's size fits an area of the screen this big; at least 1.
int fittingScale(int asked, int areaWidth, int areaHeight);

// Centred on the screen along each axis where the window fits, else at the
// screen's left or top edge.
WindowPlace placeOnScreen(const ScreenArea& screen, int width, int height);

}  // namespace morvaine
