/*
 * Chooses a whole scale and a position for the window. planWindow joins the steps: a default scale
 * comes from the whole screen, but the fitting and the centring use the work area.
 */
#include "host/shell/window_fit.h"

#include <algorithm>

#include "scene/sizes.h"

namespace morvaine {

int defaultScale(int screenWidth, int screenHeight) {
    int scale = 1;
    // Three fifths without fractions, tested on the next scale up: on a screen 1000 wide, a window
    // 600 wide still passes, as 600 * 5 <= 1000 * 3.
    while ((scale + 1) * kClientWidth * 5 <= screenWidth * 3 && (scale + 1) * kClientHeight * 5 <= screenHeight * 3)
        ++scale;
    return scale;
}

int fittingScale(int asked, int areaWidth, int areaHeight) {
    int scale = asked;
    while (scale > 1 && (scale * kClientWidth > areaWidth || scale * kClientHeight > areaHeight)) --scale;
    return scale;
}

WindowPlace placeOnScreen(const ScreenArea& area, int width, int height) {
    // A negative margin is held at 0: a width of 1200 in an area 1000 wide at x 50 gives 50, not
    // -50.
    return {area.x + std::max(0, (area.w - width) / 2), area.y + std::max(0, (area.h - height) / 2)};
}

WindowPlan planWindow(std::optional<int> asked, const ScreenAreas& areas) {
    const ScreenArea& screen = areas.screen;
    // An empty work area falls back to the whole screen; otherwise the scale would always drop to
    // 1.
    const ScreenArea& work = areas.workArea.w > 0 && areas.workArea.h > 0 ? areas.workArea : screen;
    WindowPlan plan;
    plan.scale = fittingScale(asked ? *asked : defaultScale(screen.w, screen.h), work.w, work.h);
    if (asked && plan.scale != *asked)
        plan.lowered = "--scale " + std::to_string(*asked) + " does not fit this " + std::to_string(screen.w) + "x" +
                       std::to_string(screen.h) + " screen; using " + std::to_string(plan.scale);
    plan.place = placeOnScreen(work, kClientWidth * plan.scale, kClientHeight * plan.scale);
    return plan;
}

}  // namespace morvaine
