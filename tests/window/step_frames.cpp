#include "tests/window/step_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/keys.h"

namespace morvaine::window_test {

// The frames the window may show after F1 and then Right: the porter on the
// bank, in mid-jump, landed on turtle 1 and with that turtle's head up
// (1600 ms after the press), each with fish 1 at any of its frames before
// the first dive (one frame every 1600 ms from 1601 ms after F1). How the
// porter's and the fish's changes interleave depends on when the press
// comes, so the order asked for is per coordinate: neither the porter nor
// the fish ever goes back.
std::vector<Expected> stepRightFrames() {
    std::vector<Expected> frames;
    for (int fish = 0; fish < kFishFrames; ++fish) {
        for (int porter = kOnBank; porter < kPorterPhases; ++porter) {
            // A moment in the middle of the fish frame, and the press that
            // many milliseconds earlier that puts the porter in this phase.
            std::uint64_t at = 1600u * static_cast<unsigned>(fish) + 800u;
            constexpr std::array<std::uint64_t, kPorterPhases> kSincePress{0, 200, 1000, 1700};
            if (porter == kHeadUp && fish == 0) at = 1600;  // a press right at the start
            auto run = GameModel::loadedRun();
            run->keyAt(0, kKeyF1);
            const std::uint64_t since = kSincePress[static_cast<std::size_t>(porter)];
            if (porter != kOnBank) run->keyAt(at > since ? at - since : 0, kKeyRight);
            run->advanceTo(at);

            const GameState& s = run->state();
            const bool headUp = run->scene().visible(SetId::Turtle1, 1);
            const std::array<bool, kPorterPhases> phase{s.Position == 1, s.Position == 2 && s.Busy == 1,
                                                        s.Position == 3 && s.Busy == 0 && !headUp,
                                                        s.Position == 3 && headUp};
            EXPECT_TRUE(phase[static_cast<std::size_t>(porter)] && s.FishPos1 == fish)
                << "the virtual run isn't " << kPorterNames[static_cast<std::size_t>(porter)] << " with fish " << fish
                << " at " << at << " ms";
            frames.push_back(
                {std::string(kPorterNames[static_cast<std::size_t>(porter)]) + ", fish " + std::to_string(fish),
                 GameModel::paint(*run),
                 {porter, fish}});
        }
    }
    return frames;
}

bool anyPorterPhase(const WatchResult& r, Porter p) {
    const std::string prefix = std::string(kPorterNames[static_cast<std::size_t>(p)]) + ", fish ";
    return std::any_of(r.seen.begin(), r.seen.end(),
                       [&](const std::string& s) { return s.starts_with(prefix) && s.find('|') == std::string::npos; });
}

}  // namespace morvaine::window_test
