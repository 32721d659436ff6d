// The porter's steps, the hand-over and the walk back, to the millisecond.
#include "tests/game/game_fixture.h"

namespace morvaine {
namespace {

// Plays games on the virtual clock and checks, to the millisecond, which porter sprite shows, what
// the state holds and which timers run. A test starts play, presses keys at chosen times, advances
// the clock and compares, so the order of those calls is the scenario itself. Position is odd
// where the porter rests and even in the middle of a move: a step right takes him from 1 through 2
// to 3 in 400 ms, while the hand-over goes from 11 to 12 and back to 11, with the empty-handed
// Indietro sprites from then on.
class Porter : public GameTest {
protected:
    // The porter sprites shown, as "Omino(3)".
    std::vector<std::string> porter() {
        // Gathers every visible sprite instead of stopping at the first, so that comparing with
        // one name fails both when none shows and when an old one was left on. Index 0 is skipped:
        // it is a placeholder without a picture, and Omino(0) is visible after loading.
        std::vector<std::string> shown;
        for (const SetId set : {SetId::Omino, SetId::Indietro})
            for (int i = 1; i < setCount(set); ++i)
                if (visible(set, i)) shown.push_back(std::string(setName(set)) + "(" + std::to_string(i) + ")");
        return shown;
    }
    using Names = std::vector<std::string>;

    // Presses a key at ms and checks the porter at 0, 200 and 400 ms after it.
    void expectMove(std::uint64_t ms, std::uint16_t key, const char* at0, const char* at200, const char* at400) {
        run().keyAt(ms, key);
        EXPECT_EQ(porter(), Names{at0}) << "at the press, " << ms;
        EXPECT_EQ(state().Busy, 1) << ms;
        run().advanceTo(ms + 200);
        EXPECT_EQ(porter(), Names{at200}) << "200 ms after " << ms;
        // Looking 1 ms before the end and again at the end pins the length of the move to exactly
        // 400 ms.
        run().advanceTo(ms + 399);
        EXPECT_EQ(state().Busy, 1) << ms;
        run().advanceTo(ms + 400);
        EXPECT_EQ(porter(), Names{at400}) << "400 ms after " << ms;
        EXPECT_EQ(state().Busy, 0) << ms;
    }
};

TEST_F(Porter, TheRoadOfOnePress) {
    startPlay();
    // Two complete steps, 100 to 500 and 600 to 1000, bring him from Position 1 through 3 to 5.
    run().keyAt(100, kKeyRight);
    run().keyAt(600, kKeyRight);
    run().advanceTo(1000);
    ASSERT_EQ(state().Position, 5);
    takeLog();

    // The second step ended at this same millisecond, and advanceTo has already handled that end,
    // so the press finds him at rest and is taken.
    run().keyAt(1000, kKeyRight);
    EXPECT_EQ(state().StepRight, 1);
    EXPECT_EQ(state().Position, 6);
    EXPECT_EQ(state().Busy, 1);
    EXPECT_TRUE(on(TimerId::MuoviOmino));
    run().advanceTo(3000);
    // The whole log is compared, so a sprite change not listed here fails the test too.
    EXPECT_EQ(takeLog(), (Names{"1000 hide Omino(5)", "1000 show Omino(6)",  //
                                "1400 hide Omino(6)", "1400 show Omino(7)",  //
                                "1601 hide Fish1(0)", "1601 show Fish1(1)",  // the fish rises on its own
                                "2600 hide Turtle3(0)", "2600 show Turtle3(1)"}));
    EXPECT_EQ(state().StepRight, 0);
    EXPECT_FALSE(on(TimerId::MuoviOmino));
    EXPECT_FALSE(on(TimerId::TestaTurtle));
}

// Five steps right, the hand-over, four steps left and the walk back: eleven
// presses of 400 ms each.
TEST_F(Porter, OneDeliveryCycle) {
    startPlay();
    struct Press {
        std::uint16_t key;
        const char* at0;
        const char* at200;
        const char* at400;
    };
    const Press cycle[] = {
        {kKeyRight, "Omino(2)", "Omino(2)", "Omino(3)"},
        {kKeyRight, "Omino(4)", "Omino(4)", "Omino(5)"},
        {kKeyRight, "Omino(6)", "Omino(6)", "Omino(7)"},
        {kKeyRight, "Omino(8)", "Omino(8)", "Omino(9)"},
        {kKeyRight, "Omino(10)", "Omino(10)", "Omino(11)"},
        {kKeyRight, "Omino(12)", "Omino(12)", "Indietro(11)"},  // the hand-over
        {kKeyLeft, "Indietro(10)", "Indietro(10)", "Indietro(9)"},
        {kKeyLeft, "Indietro(8)", "Indietro(8)", "Indietro(7)"},
        {kKeyLeft, "Indietro(6)", "Indietro(6)", "Indietro(5)"},
        {kKeyLeft, "Indietro(4)", "Indietro(4)", "Indietro(3)"},
        {kKeyLeft, "Indietro(2)", "Indietro(1)", "Omino(1)"},  // the walk back, with a new parcel
    };
    std::uint64_t t = 20;
    std::uint64_t busy = 0;
    for (const Press& p : cycle) {
        const std::uint64_t pressed = t;
        expectMove(t, p.key, p.at0, p.at200, p.at400);
        busy += run().now() - pressed;
        // The next press falls on the very millisecond the last move ended, without a gap.
        // Starting at 20, the eleven presses end at 4420, of which 4400 ms were spent busy.
        t = run().now();
    }
    EXPECT_EQ(busy, 4400u);
    EXPECT_EQ(state().Position, 1);
    EXPECT_EQ(state().Carrying, 1);
    // And the next press starts the next delivery.
    expectMove(t + 10, kKeyRight, "Omino(2)", "Omino(2)", "Omino(3)");
}

TEST_F(Porter, TheReceiverShowsTheParcelFor400Ms) {
    startPlay();
    // Each press comes as the step before it ends; five of them take Position from 1 to 11, where
    // the next Right is the hand-over.
    for (int i = 0; i < 5; ++i) run().keyAt(run().now() + 400, kKeyRight);
    run().advanceTo(run().now() + 400);
    const std::uint64_t t = run().now() + 50;
    run().keyAt(t, kKeyRight);
    EXPECT_TRUE(visible(SetId::Omino, 12));
    EXPECT_EQ(state().HandOver, 1);
    run().advanceTo(t + 399);
    EXPECT_TRUE(visible(SetId::Raccoglicasse, 0));
    EXPECT_FALSE(visible(SetId::Raccoglicasse, 1));
    run().advanceTo(t + 400);
    EXPECT_FALSE(visible(SetId::Raccoglicasse, 0));
    EXPECT_TRUE(visible(SetId::Raccoglicasse, 1));
    EXPECT_EQ(porter(), Names{"Indietro(11)"});
    EXPECT_EQ(state().Carrying, 0);
    EXPECT_EQ(state().Busy, 0);
    // The porter is free while the receiver holds the parcel.
    run().keyAt(t + 500, kKeyLeft);
    EXPECT_EQ(porter(), Names{"Indietro(10)"});
    run().advanceTo(t + 799);
    EXPECT_TRUE(visible(SetId::Raccoglicasse, 1));
    run().advanceTo(t + 800);
    EXPECT_TRUE(visible(SetId::Raccoglicasse, 0));
    EXPECT_FALSE(visible(SetId::Raccoglicasse, 1));
    EXPECT_FALSE(on(TimerId::aspetta));
}

TEST_F(Porter, PressesThatDoNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> setup;  // presses made first, 500 ms apart
        std::uint16_t key;
    };
    const Case cases[] = {
        {"Left on the bank", {}, kKeyLeft},
        {"Left on turtle 1 with the parcel", {kKeyRight}, kKeyLeft},
        {"Right on turtle 5 without the parcel",
         {kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight},
         kKeyRight},
    };
    for (const Case& c : cases) {
        Game game;
        game.startPlay();
        // The 500 ms between presses leave 100 ms after each move, so none of the setup is lost to
        // a busy porter. Six Rights are five steps and the hand-over, which leaves him on Position
        // 11 without a parcel.
        for (const std::uint16_t k : c.setup) game.run().keyAt(game.run().now() + 500, k);
        game.run().advanceTo(game.run().now() + 500);
        const GameState before = game.state();
        game.takeLog();
        game.run().key(c.key);
        EXPECT_EQ(game.state(), before) << c.what;
        EXPECT_TRUE(game.takeLog().empty()) << c.what;
        // Only the two move timers are asked about: in the third case aspetta is still on here,
        // since it runs from 400 to 800 ms after the hand-over press and this is 500 ms after it.
        EXPECT_FALSE(game.on(TimerId::MuoviOmino) || game.on(TimerId::Aria)) << c.what;
    }
}

TEST_F(Porter, PressesDuringAMoveAreDroppedNotQueued) {
    startPlay();
    run().keyAt(100, kKeyRight);
    // The presses run from 101 to 471, all within the move that ends at 500. As 37 is odd, t
    // changes parity each time and the keys alternate between Right and Left. Going on to 2000
    // gives a queued press time to show itself.
    for (std::uint64_t t = 101; t < 500; t += 37) run().keyAt(t, t % 2 ? kKeyRight : kKeyLeft);
    run().advanceTo(2000);
    EXPECT_EQ(state().Position, 3);
    EXPECT_EQ(porter(), Names{"Omino(3)"});
}

TEST_F(Porter, EmptyHandedHeWalksRightAgainUpToTurtle5) {
    startPlay();
    for (int i = 0; i < 6; ++i) run().keyAt(run().now() + 400, kKeyRight);  // over, and hand over
    run().keyAt(run().now() + 400, kKeyLeft);
    run().keyAt(run().now() + 400, kKeyLeft);
    run().advanceBy(400);
    ASSERT_EQ(porter(), Names{"Indietro(7)"});
    expectMove(run().now() + 1, kKeyRight, "Indietro(8)", "Indietro(8)", "Indietro(9)");
    expectMove(run().now() + 1, kKeyRight, "Indietro(10)", "Indietro(10)", "Indietro(11)");
}

TEST_F(Porter, AHeldRightKeyMakesOneStepPer400Ms) {
    startPlay();
    // The key goes down at 1000; repeats follow after 250 ms, every 30 ms.
    std::vector<std::uint64_t> steps;
    std::int16_t last = state().Position;
    for (std::uint64_t t = 1000; t < 3500; t = (t == 1000 ? 1250 : t + 30)) {
        run().keyAt(t, kKeyRight);
        // An even Position that differs from the last one marks the start of a move. The end of
        // one move and the start of the next can fall in a single keyAt: at 1400 the Position goes
        // from 2 through 3 to 4, and only the 4 is seen here.
        if (state().Position != last && state().Position % 2 == 0) steps.push_back(t);
        last = state().Position;
    }
    // Each move starts with the first repeat after the previous one ended;
    // the sixth is the hand-over.
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1000, 1400, 1820, 2240, 2660, 3080}));
}

}  // namespace
}  // namespace morvaine
