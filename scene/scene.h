// The scene: the background and every sprite of the sprite table, with their
// visible flags.
// Show and hide set a flag and mark the sprite's box for the next redraw;
// nothing else. The compositor paints what the flags say.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "scene/picture.h"
#include "scene/rect.h"
#include "scene/sizes.h"
#include "scene/sprite_table.h"

namespace morvaine {

inline constexpr Rect kClientRect{0, 0, kClientWidth, kClientHeight};

// The pictures the scene draws; rows of sprites without a picture stay empty.
struct ScenePictures {
    Picture background;
    std::array<Picture, kSpriteCount> sprites;
};

// A sprite's box in pixels, before clipping.
constexpr Rect spriteBox(int row) {
    const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
    return {s.left / kTwipsPerPixel, s.top / kTwipsPerPixel, s.width / kTwipsPerPixel, s.height / kTwipsPerPixel};
}

// The smallest box holding every sprite that has a picture: the only part of
// the frame that changes once it has been painted.
inline constexpr Rect kSpriteArea = [] {
    int x0 = kClientWidth, y0 = kClientHeight, x1 = 0, y1 = 0;
    for (int row = 0; row < kSpriteCount; ++row) {
        if (!kSprites[static_cast<std::size_t>(row)].hasPicture) continue;
        const Rect b = spriteBox(row);
        x0 = b.x < x0 ? b.x : x0;
        y0 = b.y < y0 ? b.y : y0;
        x1 = b.right() > x1 ? b.right() : x1;
        y1 = b.bottom() > y1 ? b.bottom() : y1;
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}();

class Scene {
public:
    // Called for every change of a visible flag, in the order made.
    using FlagListener = std::function<void(SetId, int index, bool visible)>;

    explicit Scene(const ScenePictures& pictures);

    void show(SetId set, int index) { setVisible(set, index, true); }
    void hide(SetId set, int index) { setVisible(set, index, false); }
    // A set or index outside the table is ignored.
    void setVisible(SetId set, int index, bool visible);
    bool visible(SetId set, int index) const;
    bool visibleRow(int row) const { return visible_[static_cast<std::size_t>(row)]; }

    const ScenePictures& pictures() const { return pictures_; }

    // Boxes (clipped to the client area) whose sprites changed since the
    // last call; the list is emptied by clearDirty.
    const std::vector<Rect>& dirty() const { return dirty_; }
    void clearDirty();

    void setFlagListener(FlagListener listener) { listener_ = std::move(listener); }

private:
    const ScenePictures& pictures_;
    std::array<bool, kSpriteCount> visible_{};
    std::array<bool, kSpriteCount> marked_{};
    std::vector<Rect> dirty_;
    FlagListener listener_;
};

}  // namespace morvaine
