// Where the console's face, the background picture, has each of its parts,
// in the picture's pixels. The picture generator draws every part in its box
// (tools/picturegen/background.cpp), and the hosts take the boxes of the
// drawn controls from here, so that a press lands where a control is drawn.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "scene/keyed_table.h"
#include "scene/rect.h"
#include "scene/sizes.h"

namespace morvaine {

enum class FacePart : std::uint8_t {
    Rim,          // the light outer rim: the whole picture
    Face,         // the black face on it
    Bezel,        // the silver bezel around the screen
    TitleStrip,   // the red strip above the screen with the name
    NameStrip,    // the dark strip below the screen
    ScreenFrame,  // the dark frame of the screen
    Screen,       // the play area: the water scene
    LogoPanel,    // the panel at the top left
    GameAButton,  // the three oval buttons at the top right, each with its
    GameBButton,  // label printed to its left
    TimeButton,
    GameAMark,  // the round marks before the GAME A and GAME B labels
    GameBMark,
    LeftBand,  // the bands of thin lines on either side
    RightBand,
    LeftDial,  // the round dials on the bands
    RightDial,
    LeftLabel,  // the printed LEFT and RIGHT labels with their arrows
    RightLabel,
    Count,
};

struct FacePartBox {
    FacePart id;
    Rect box;
};

// clang-format off
inline constexpr auto kFaceLayout = std::to_array<FacePartBox>({
    {FacePart::Rim,         {0, 0, kBackgroundWidth, kBackgroundHeight}},
    {FacePart::Face,        {12, 26, 767, 425}},
    {FacePart::Bezel,       {162, 50, 471, 364}},
    {FacePart::TitleStrip,  {196, 66, 403, 26}},
    {FacePart::NameStrip,   {196, 374, 403, 22}},
    {FacePart::ScreenFrame, {203, 110, 386, 253}},
    {FacePart::Screen,      {214, 121, 364, 231}},
    {FacePart::LogoPanel,   {32, 44, 114, 68}},
    {FacePart::GameAButton, {702, 55, 48, 22}},
    {FacePart::GameBButton, {702, 95, 48, 22}},
    {FacePart::TimeButton,  {702, 135, 48, 22}},
    {FacePart::GameAMark,   {629, 61, 10, 10}},
    {FacePart::GameBMark,   {629, 101, 10, 10}},
    {FacePart::LeftBand,    {24, 300, 126, 72}},
    {FacePart::RightBand,   {642, 300, 126, 72}},
    {FacePart::LeftDial,    {43, 291, 88, 88}},
    {FacePart::RightDial,   {661, 291, 88, 88}},
    {FacePart::LeftLabel,   {35, 404, 104, 28}},
    {FacePart::RightLabel,  {653, 404, 104, 28}},
});
// clang-format on
static_assert(keyedInOrder<FacePart>(kFaceLayout), "one row a part of the face, in the enum's order");

constexpr Rect facePart(FacePart part) { return kFaceLayout[static_cast<std::size_t>(part)].box; }

// The controls drawn on the face that a press works as a key.
enum class FaceControl : std::uint8_t { GameA, GameB, Left, Right, Count };

struct FaceControlInfo {
    FaceControl id;
    std::string_view name;   // as printed on the face
    FacePart first, second;  // the parts that make up the control
};

// clang-format off
inline constexpr auto kFaceControls = std::to_array<FaceControlInfo>({
    {FaceControl::GameA, "GAME A", FacePart::GameAMark, FacePart::GameAButton},
    {FaceControl::GameB, "GAME B", FacePart::GameBMark, FacePart::GameBButton},
    {FaceControl::Left,  "LEFT",   FacePart::LeftDial,  FacePart::LeftLabel},
    {FaceControl::Right, "RIGHT",  FacePart::RightDial, FacePart::RightLabel},
});
// clang-format on
static_assert(keyedInOrder<FaceControl>(kFaceControls), "one row a control, in the enum's order");

// A press this far outside a control's drawn parts still counts.
inline constexpr int kControlMargin = 3;

// The box a press on the control falls in: its two parts (and the label
// printed between them) with the margin around them.
constexpr Rect controlBox(FaceControl control) {
    const FaceControlInfo& info = kFaceControls[static_cast<std::size_t>(control)];
    const Rect a = facePart(info.first), b = facePart(info.second);
    const int x0 = std::min(a.x, b.x) - kControlMargin, y0 = std::min(a.y, b.y) - kControlMargin;
    const int x1 = std::max(a.right(), b.right()) + kControlMargin;
    const int y1 = std::max(a.bottom(), b.bottom()) + kControlMargin;
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every control lies on the picture, apart from every other.
static_assert(
    [] {
        const Rect picture = facePart(FacePart::Rim);
        for (std::size_t i = 0; i < kFaceControls.size(); ++i) {
            const Rect box = controlBox(kFaceControls[i].id);
            if (intersect(box, picture) != box) return false;
            for (std::size_t j = i + 1; j < kFaceControls.size(); ++j)
                if (!intersect(box, controlBox(kFaceControls[j].id)).empty()) return false;
        }
        return true;
    }(),
    "the controls lie on the picture and apart");

}  // namespace morvaine
