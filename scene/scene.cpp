/*
 * Keeps a visible flag for each sprite row and gathers the boxes to repaint, at most one a row
 * until clearDirty.
 */
#include "scene/scene.h"

namespace morvaine {

// The pictures are held by reference and must outlive the scene.
Scene::Scene(const ScenePictures& pictures) : pictures_(pictures) {
    visible_.fill(true);
    dirty_.reserve(kSpriteCount);
}

void Scene::setVisible(SetId set, int index, bool visible) {
    const auto s = static_cast<std::size_t>(set);
    // The set is tested first because setCount uses it as an array index.
    if (s >= kSetNames.size() || index < 0 || index >= setCount(set)) return;
    const auto row = static_cast<std::size_t>(spriteRow(set, index));
    if (visible_[row] == visible) return;
    visible_[row] = visible;
    // A sprite without a picture draws nothing, so its flag changes no pixel.
    if (!marked_[row] && !pictures_.sprites[row].empty()) {
        // Stays marked if the flag flips back, so the box is still repainted.
        marked_[row] = true;
        const Rect box = intersect(spriteBox(static_cast<int>(row)), kClientRect);
        if (!box.empty()) dirty_.push_back(box);
    }
    // Called last, so the listener sees the new flag and box.
    if (listener_) listener_(set, index, visible);
}

bool Scene::visible(SetId set, int index) const {
    const auto s = static_cast<std::size_t>(set);
    if (s >= kSetNames.size() || index < 0 || index >= setCount(set)) return false;
    return visible_[static_cast<std::size_t>(spriteRow(set, index))];
}

void Scene::clearDirty() {
    dirty_.clear();
    marked_.fill(false);
}

}  // namespace morvaine
