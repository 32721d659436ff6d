// Paints the scene into a frame buffer of the client area's size: the
// background, then each visible sprite with a picture in stacking order,
// leaving out its transparent pixels and whatever falls outside the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/scene.h"

namespace morvaine {

class Compositor {
public:
    explicit Compositor(Scene& scene);

    // Repaints the whole frame.
    void paintAll();
    // Repaints one box of the frame.
    void paint(const Rect& box);
    // Repaints the boxes the scene marked since the last update and returns
    // them (valid until the next change of the scene); clears the marks.
    std::vector<Rect> update();

    // Pixels as 0xFFRRGGBB, row by row, kClientWidth to a row.
    const std::vector<std::uint32_t>& frame() const { return frame_; }

private:
    Scene& scene_;
    std::vector<std::uint32_t> frame_;
};

}  // namespace morvaine
