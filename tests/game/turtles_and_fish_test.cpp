// The turtles' head-up and resurfacing, the fish and the dives, to the
// millisecond. Play starts at 0 with a silent start sound, so the engine's
// first tick comes at 1 and the first fish's passes end at 9601 + 9600 k.
#include "tests/game/game_fixture.h"

namespace morvaine {
namespace {

using Names = std::vector<std::string>;

// A game in play from 0.
class Playing : public Game {
public:
    Playing() { startPlay(); }

    // The log lines of turtle sprites only, cleared.
    Names turtleLog() {
        Names kept;
        for (const std::string& line : takeLog())
            if (line.find("Turtle") != std::string::npos) kept.push_back(line);
        return kept;
    }
    // Presses Right at each time given.
    void rightAt(std::initializer_list<std::uint64_t> times) {
        for (const std::uint64_t t : times) run().keyAt(t, kKeyRight);
    }
};

class Turtles : public ::testing::Test, public Playing {};

TEST_F(Turtles, TheTurtleUnderThePorterRaisesItsHead1600MsAfterHisLastStep) {
    rightAt({0});
    run().advanceTo(1599);
    EXPECT_TRUE(turtleLog().empty()) << "landing on rested turtles changes none";
    run().advanceTo(1600);
    EXPECT_EQ(turtleLog(), (Names{"1600 hide Turtle1(0)", "1600 show Turtle1(1)"}));
    EXPECT_FALSE(on(TimerId::TestaTurtle));
}

TEST_F(Turtles, ALaterStepPostponesTheHeadUpAndTheLandingRestsTheTurtleLeft) {
    rightAt({0});
    run().advanceTo(2000);  // turtle 1 has its head up
    rightAt({2000, 3000});
    run().advanceTo(4599);
    EXPECT_EQ(turtleLog(), (Names{"1600 hide Turtle1(0)", "1600 show Turtle1(1)",  //
                                  "2400 show Turtle1(0)", "2400 hide Turtle1(1)"}));
    run().advanceTo(4600);
    EXPECT_EQ(turtleLog(), (Names{"4600 hide Turtle3(0)", "4600 show Turtle3(1)"}));
}

TEST_F(Turtles, AHeadUpTickWithThePorterOnTheBankChangesNothing) {
    // Turtle 1 dived at 9602 and resurfaced at 10402, which switched the
    // head-up timer on while the porter stands on the bank.
    run().advanceTo(10500);
    takeLog();
    EXPECT_TRUE(on(TimerId::TestaTurtle));
    run().advanceTo(12002);
    EXPECT_TRUE(turtleLog().empty());
    EXPECT_FALSE(on(TimerId::TestaTurtle));
}

TEST_F(Turtles, TheWalkBackLeavesTurtle1WithItsHeadUp) {
    // Over, hand over, and back to turtle 1 empty-handed.
    std::uint64_t t = 10500;  // after the first dive of turtle 1
    for (int i = 0; i < 6; ++i, t += 400) run().keyAt(t, kKeyRight);
    for (int i = 0; i < 4; ++i, t += 400) run().keyAt(t, kKeyLeft);
    run().advanceTo(t + 1600);  // the head-up of turtle 1 under him
    ASSERT_TRUE(visible(SetId::Turtle1, 1));
    takeLog();
    run().keyAt(t + 1700, kKeyLeft);  // the walk back
    run().advanceTo(t + 4500);        // before turtle 1's next dive at 19202
    EXPECT_TRUE(visible(SetId::Turtle1, 1)) << "the walk back neither rests the turtles nor restarts the head-up";
    EXPECT_FALSE(visible(SetId::Turtle1, 0));
    EXPECT_EQ(state().Position, 1);
}

TEST_F(Turtles, TheHandOverLetsTheLastStepsHeadUpCountRunOn) {
    struct Case {
        const char* what;
        std::uint64_t handOverAfterLanding;  // ms after the landing on turtle 5
        bool turtle5HeadUp;
    };
    // The last step is pressed at 1600 + 10000 = 11600 and lands at 12000;
    // its head-up tick comes at 13200.
    const Case cases[] = {
        {"tick after the hand-over ended: turtle 5 raises its head", 100, true},
        {"tick during the hand-over: nothing changes", 1000, false},
    };
    for (const Case& c : cases) {
        Game game;
        game.startPlay();
        for (std::uint64_t t = 10000; t <= 11600; t += 400) game.run().keyAt(t, kKeyRight);
        game.run().keyAt(12000 + c.handOverAfterLanding, kKeyRight);
        game.run().advanceTo(13199);
        EXPECT_TRUE(game.on(TimerId::TestaTurtle)) << c.what;
        game.run().advanceTo(13200);
        EXPECT_FALSE(game.on(TimerId::TestaTurtle)) << c.what;
        EXPECT_EQ(game.visible(SetId::Turtle5, 1), c.turtle5HeadUp) << c.what;
        EXPECT_EQ(game.visible(SetId::Turtle5, 0), !c.turtle5HeadUp) << c.what;
    }
}

class Fish : public Turtles {};

TEST_F(Fish, NothingMovesBeforePlayBegins) {
    Game game;
    game.run().advanceTo(60000);
    EXPECT_TRUE(game.takeLog().empty());
    EXPECT_EQ(game.state().FishActive1, 0);
}

TEST_F(Fish, TheFirstPassFromTheFirstEngineTick) {
    run().advanceTo(11201);
    EXPECT_EQ(takeLog(), (Names{
                             "1601 hide Fish1(0)", "1601 show Fish1(1)",        // 1600 after the first engine tick at 1
                             "3201 hide Fish1(1)", "3201 show Fish1(2)",        //
                             "4801 hide Fish1(2)", "4801 show Fish1(3)",        //
                             "6401 hide Fish1(3)", "6401 show Fish1(4)",        //
                             "8001 hide Fish1(4)", "8001 show Fish1(5)",        //
                             "9601 hide Fish1(5)",                              // the fish is gone...
                             "9602 hide Turtle1(0)", "9602 show Turtle1(2)",    // ...and the next engine tick dives
                             "10402 hide Turtle1(2)", "10402 show Turtle1(0)",  // 800 ms down
                             "11201 show Fish1(1)",                             // the next pass
                         }));
    EXPECT_EQ(state().FishActive1, 1);
    EXPECT_EQ(state().FishPos1, 1);
    for (int lane = 2; lane <= 5; ++lane) EXPECT_TRUE(visible(fishSet(lane), 0));
    EXPECT_EQ(state().FishActive2 + state().FishActive3 + state().FishActive4 + state().FishActive5, 4);
    EXPECT_EQ(state().FishPos2 + state().FishPos3 + state().FishPos4 + state().FishPos5, 0);
}

TEST_F(Fish, ADiveUnderThePorterLeavesHimAlone) {
    struct Case {
        const char* what;
        std::uint64_t press;  // the step onto turtle 1
        Names atTheDive;
    };
    const Case cases[] = {
        {"his head-up came at 9600: the dive hides it", 8000, {"9602 hide Turtle1(1)", "9602 show Turtle1(2)"}},
        {"his head-up, due at 9700, is dropped", 8100, {"9602 hide Turtle1(0)", "9602 show Turtle1(2)"}},
    };
    for (const Case& c : cases) {
        Playing game;
        game.rightAt({c.press});
        game.run().advanceTo(9601);
        game.takeLog();
        const GameState before = game.state();
        game.run().advanceTo(9602);
        EXPECT_EQ(game.turtleLog(), c.atTheDive) << c.what;
        EXPECT_FALSE(game.on(TimerId::TestaTurtle)) << c.what;
        EXPECT_TRUE(game.visible(SetId::Omino, 3)) << c.what;
        EXPECT_EQ(game.state().Position, before.Position) << c.what;
        EXPECT_EQ(game.state().Busy, 0) << c.what;
        game.run().advanceTo(10402);
        EXPECT_EQ(game.turtleLog(), (Names{"10402 hide Turtle1(2)", "10402 show Turtle1(0)"})) << c.what;
        game.run().advanceTo(12002);  // 1600 ms after resurfacing, as he has not stepped
        EXPECT_EQ(game.turtleLog(), (Names{"12002 hide Turtle1(0)", "12002 show Turtle1(1)"})) << c.what;
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(game.visible(SetId::mori, i)) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(game.visible(SetId::Life, i)) << c.what;
    }
}

TEST_F(Fish, HeMayStepOffAndBackOnDuringADive) {
    rightAt({8000, 9700});         // on turtle 1 at the dive, off to turtle 2 during it
    run().keyAt(10150, kKeyLeft);  // and back, landing at 10550 after it resurfaced
    run().advanceTo(10550);
    EXPECT_TRUE(visible(SetId::Omino, 3));
    EXPECT_TRUE(visible(SetId::Turtle1, 0));
    EXPECT_FALSE(visible(SetId::Turtle1, 2));
}

TEST_F(Fish, ADiveDropsAPendingHeadUpUntil1600MsAfterTheTurtleResurfaces) {
    rightAt({8200, 8600});  // on turtle 2 from 9000; his head-up would come at 10200
    run().advanceTo(10300);
    EXPECT_FALSE(visible(SetId::Turtle2, 1)) << "dropped by the dive at 9602";
    run().advanceTo(12001);
    EXPECT_FALSE(visible(SetId::Turtle2, 1));
    run().advanceTo(12002);
    EXPECT_TRUE(visible(SetId::Turtle2, 1));
}

TEST_F(Fish, ALandingDuringADiveShowsRestAndDivedTogether) {
    rightAt({9700});  // pressed during the dive, lands at 10100 on turtle 1
    run().advanceTo(10100);
    EXPECT_TRUE(visible(SetId::Turtle1, 0));
    EXPECT_TRUE(visible(SetId::Turtle1, 2));
    run().advanceTo(10401);
    EXPECT_TRUE(visible(SetId::Turtle1, 0));
    EXPECT_TRUE(visible(SetId::Turtle1, 2));
    run().advanceTo(10402);
    EXPECT_TRUE(visible(SetId::Turtle1, 0));
    EXPECT_FALSE(visible(SetId::Turtle1, 2));
    // The step restarted the head-up during the dive, so resurfacing leaves
    // its count alone: it comes 1600 ms after the step.
    run().advanceTo(11299);
    EXPECT_FALSE(visible(SetId::Turtle1, 1));
    run().advanceTo(11300);
    EXPECT_TRUE(visible(SetId::Turtle1, 1));
}

TEST_F(Fish, APassEvery9600MsForADayWithoutDrift) {
    std::vector<std::uint64_t> passes;
    run().scene().setFlagListener([&](SetId set, int index, bool shown) {
        if (set == SetId::Fish1 && index == 1 && shown) passes.push_back(run().now());
    });
    run().advanceTo(24ull * 3600 * 1000);
    ASSERT_EQ(passes.size(), (24ull * 3600 * 1000 - 1601) / 9600 + 1);
    for (std::size_t i = 0; i < passes.size(); ++i) ASSERT_EQ(passes[i], 1601 + 9600 * i) << i;
}

}  // namespace
}  // namespace morvaine
