// The fish lanes under the turtles and the dives they cause. Only lane 1
// is ever set moving; lanes 2 to 5 are armed but stay still.
#include <array>

#include "game/form1.h"

namespace morvaine {

namespace {

struct FishLane {
    SetId fish;
    SetId turtle;
    std::int16_t GameState::*pos;
    std::int16_t GameState::*active;
    TimerId resurface;
    bool engineStartsStep;  // the engine tick switches the lane's step timer on
    TimerId step;
};

// clang-format off
constexpr auto kLanes = std::to_array<FishLane>({
    {SetId::Fish1, SetId::Turtle1, &GameState::FishPos1, &GameState::FishActive1, TimerId::tarta1, true, TimerId::Fishone},
    {SetId::Fish2, SetId::Turtle2, &GameState::FishPos2, &GameState::FishActive2, TimerId::tarta2, false, TimerId::Fishtwo},
    {SetId::Fish3, SetId::Turtle3, &GameState::FishPos3, &GameState::FishActive3, TimerId::tarta3, false, TimerId::Fishthree},
    {SetId::Fish4, SetId::Turtle4, &GameState::FishPos4, &GameState::FishActive4, TimerId::tarta4, false, TimerId::Fishfour},
    {SetId::Fish5, SetId::Turtle5, &GameState::FishPos5, &GameState::FishActive5, TimerId::tarta5, false, TimerId::Fishfive},
});
// clang-format on

}  // namespace

void Form1::Engine_Timer() {
    for (const FishLane& lane : kLanes) {
        if (s_.*lane.active != 0) continue;
        s_.*lane.active = 1;
        if (lane.engineStartsStep) host_.timerOn(lane.step);
    }
    CheckDives();
}

// One frame up; after the fifth the fish is gone and the dive is due. The
// step timer keeps ticking, idle, until the next engine tick arms the lane.
void Form1::Fish_Timer(int n) {
    const FishLane& lane = kLanes[static_cast<std::size_t>(n - 1)];
    std::int16_t& pos = s_.*lane.pos;
    if (s_.*lane.active != 1) return;
    host_.hide(lane.fish, pos);
    pos = static_cast<std::int16_t>(pos + 1);
    if (pos < 6)
        host_.show(lane.fish, pos);
    else
        s_.*lane.active = 0;
}

void Form1::CheckDives() {
    for (const FishLane& lane : kLanes) {
        if (s_.*lane.pos != 6) continue;
        host_.hide(lane.turtle, 0);
        host_.hide(lane.turtle, 1);
        host_.show(lane.turtle, 2);
        s_.*lane.pos = 0;
        host_.timerOn(lane.resurface);
        host_.timerOff(TimerId::TestaTurtle);
    }
}

}  // namespace morvaine
