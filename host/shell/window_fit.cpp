#include "host/shell/window_fit.h"

#include <algorithm>

#include "scene/sizes.h"

namespace morvaine {

int defaultScale(int screenWidth, int screenHeight) {
    int scale = 1;
    while ((scale + 1) * kClientWidth * 5 <= screenWidth * 3 && (scale + 1) * kClientHeight * 5 <= screenHeight * 3)
        ++scale;
    return scale;
}

int fittingScale(int asked, int areaWidth, int areaHeight) {
    int scale = asked;
    while (scale > 1 && (scale * kClientWidth > areaWidth || scale * kClientHeight > areaHeight)) --scale;
    return scale;
}

WindowPlace placeOnScreen(const ScreenArea& screen, int width, int height) {
    return {screen.x + std::max(0, (screen.w - width) / 2), screen.y + std::max(0, (screen.h - height) / 2)};
}

}  // namespace morvaine
