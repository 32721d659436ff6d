#include "scene/compositor.h"

#include <algorithm>

namespace morvaine {

Compositor::Compositor(Scene& scene)
    : scene_(scene), frame_(static_cast<std::size_t>(kClientWidth * kClientHeight)), target_{frame_.data(), kClientWidth} {}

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
            for (int x = 0; x < part.w; ++x)
                if (opaque(src[x])) dst[x] = src[x];
        }
    }
}

std::vector<Rect> Compositor::update() {
    std::vector<Rect> boxes = scene_.dirty();
    scene_.clearDirty();
    for (const Rect& box : boxes) paint(box);
    return boxes;
}

}  // namespace morvaine
