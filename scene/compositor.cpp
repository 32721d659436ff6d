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
    const Rect bgBox = intersect(box, {0, 0, bg.width, bg.height});
    for (int y = box.y; y < box.bottom(); ++y) {
        std::uint32_t* dst = rowAt(y) + box.x;
        if (y < bgBox.bottom() && !bgBox.empty()) {
            const std::uint32_t* src = &bg.pixels[static_cast<std::size_t>(y * bg.width + box.x)];
            std::copy_n(src, bgBox.w, dst);
            std::fill_n(dst + bgBox.w, box.w - bgBox.w, 0xFF000000u);
        } else {
            std::fill_n(dst, box.w, 0xFF000000u);
        }
    }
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
