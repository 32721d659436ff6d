/*
 * Each paint rebuilds a box of the frame from the scene, background first and sprites over it, so
 * nothing has to be erased beforehand. Both paintAll() and update() go through paint(), which
 * writes through target_, whether that is the object's own frame_ or the caller's pixels.
 */
#include "scene/compositor.h"

#include <algorithm>

namespace morvaine {

// target_ points into frame_, so frame_ must be declared before it and never be resized.
Compositor::Compositor(Scene& scene)
    : scene_(scene),
      frame_(static_cast<std::size_t>(kClientWidth * kClientHeight)),
      target_{frame_.data(), kClientWidth} {}

// frame_ stays empty here; the caller's pixels must outlive every paint.
Compositor::Compositor(Scene& scene, FrameView target) : scene_(scene), target_(target) {}

void Compositor::paintAll() { paint(kClientRect); }

void Compositor::paint(const Rect& area) {
    const Rect box = intersect(area, kClientRect);
    if (box.empty()) return;
    const Picture& bg = scene_.pictures().background;
    const Rect bgBox = intersect(box, {bg.left, bg.top, bg.width, bg.height});
    for (int y = bgBox.y; y < bgBox.bottom(); ++y)
        std::copy_n(&bg.pixels[static_cast<std::size_t>((y - bg.top) * bg.width + (bgBox.x - bg.left))], bgBox.w,
                    rowAt(y) + bgBox.x);
    for (const int sprite : kStackingOrder) {
        if (!scene_.visibleRow(sprite)) continue;
        const Picture& pic = scene_.pictures().sprites[static_cast<std::size_t>(sprite)];
        if (pic.empty()) continue;
        const Rect spriteAt = spriteBox(sprite);
        const Rect part = intersect(box, {spriteAt.x, spriteAt.y, pic.width, pic.height});
        for (int y = part.y; y < part.bottom(); ++y) {
            const std::uint32_t* src =
                &pic.pixels[static_cast<std::size_t>((y - spriteAt.y) * pic.width + (part.x - spriteAt.x))];
            std::uint32_t* dst = rowAt(y) + part.x;
            // A skipped pixel keeps what the background or a sprite earlier in the order put
            // there.
            for (int x = 0; x < part.w; ++x)
                if (opaque(src[x])) dst[x] = src[x];
        }
    }
}

namespace {

Rect bounds(const Rect& a, const Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

// Overlapping boxes become one, so that no pixel is painted twice over;
// many sprites change at once at the start of play.
void mergeOverlapping(std::vector<Rect>& boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (!intersect(boxes[i], boxes[j]).empty()) {
                    boxes[i] = bounds(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    // With ++j the grown box meets all later ones again: of x spans 0-10, 20-30
                    // and 8-22, the first takes the third, becomes 0-22 and now reaches the
                    // second. Boxes before i wait for the next outer pass.
                    j = i;
                }
    }
}

}  // namespace

std::vector<Rect> Compositor::update() {
    std::vector<Rect> boxes = scene_.dirty();
    scene_.clearDirty();
    mergeOverlapping(boxes);
    for (const Rect& box : boxes) paint(box);
    return boxes;
}

}  // namespace morvaine
