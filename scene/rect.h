/*
 * Pixel boxes and their overlap, for clipping one box to another.
 */
#pragma once

#include <algorithm>

namespace morvaine {

// A box in pixels; right and bottom edges excluded.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    bool operator==(const Rect&) const = default;
};

constexpr Rect intersect(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    // Boxes that merely touch don't overlap: x from 0 to 10 against 10 to 20 makes x0 and x1 both
    // 10.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace morvaine
