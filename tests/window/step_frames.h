// The frames the window may show after F1 and then one press of Right, for
// the tests of every host's real window.
#pragma once

#include <array>
#include <vector>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {

// The porter's phases of a step from the bank onto turtle 1.
enum Porter { kOnBank, kMidJump, kLanded, kHeadUp, kPorterPhases };
inline constexpr std::array<const char*, kPorterPhases> kPorterNames{"on the bank", "mid-jump", "landed", "head up"};
inline constexpr int kFishFrames = 6;  // FishPos1 0 .. 5; the dive comes after the last

// Every phase with every fish frame, named "<phase>, fish <n>" and ordered
// per coordinate; the first is the starting picture.
std::vector<Expected> stepRightFrames();
// Whether a frame of this phase (with any fish) was seen.
bool anyPorterPhase(const WatchResult& r, Porter p);

}  // namespace morvaine::window_test
