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
    // Paints into a frame buffer of its own.
    explicit Compositor(Scene& scene);
    // Paints into the given frame, such as the window's own surface.
    Compositor(Scene& scene, FrameView target);
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;
    FrameView target() const { return target_; }

    // Repaints the whole frame. Outside the background picture's place the
    // frame keeps what it holds.
    void paintAll();
    // Repaints one box of the frame.
    void paint(const Rect& box);
    // Repaints the boxes the scene marked since the last update and returns
    // them (valid until the next change of the scene); clears the marks.
    std::vector<Rect> update();

    // The frame buffer of its own: pixels as 0xFFRRGGBB, row by row,
    // kClientWidth to a row. Empty when it paints elsewhere.
    const std::vector<std::uint32_t>& frame() const { return frame_; }

private:
    std::uint32_t* rowAt(int y) const { return target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch; }

    Scene& scene_;
    std::vector<std::uint32_t> frame_;
    FrameView target_;
};

}  // namespace morvaine
