// The power-on display, the start of play by F1 or F2, the key gates and
// the quit by Esc.
#include "game/key_roles.h"
#include "tests/game/game_fixture.h"

namespace morvaine {
namespace {

// Checks what is shown and stored after loading, what each key may do before and during play, and
// how Esc ends the program. Most cases build a fresh game, note its state, log and sound count,
// press a key and compare, so that nothing carries over from one case to the next. The expected
// display is derived from the sprite table: each sprite with a picture except the Indietro set.
// The last tests use a start sound that takes 150 ms of virtual time, to show that keys made
// meanwhile are handled once it has ended.
std::set<Sprite> powerOnDisplay() {
    std::set<Sprite> shown;
    for (const SpriteSpec& s : kSprites)
        if (s.hasPicture && s.set != SetId::Indietro) shown.insert({s.set, s.index});
    return shown;
}

// clang-format off
const std::set<Sprite> kStartingPicture{
    {SetId::Omino, 1},   {SetId::Turtle1, 0}, {SetId::Turtle2, 0},      {SetId::Turtle3, 0},
    {SetId::Turtle4, 0}, {SetId::Turtle5, 0}, {SetId::Raccoglicasse, 0},
};
// clang-format on

using StartAndQuit = GameTest;

TEST_F(StartAndQuit, LoadShowsThePowerOnDisplayWithNoTimerOn) {
    EXPECT_EQ(shownPictures(), powerOnDisplay());
    // Both sets compared above come from kSprites, so a sprite missing from the table would be
    // missing from both unnoticed. The fixed count catches that: 73 pictures less the 11 of
    // Indietro leaves 62.
    EXPECT_EQ(powerOnDisplay().size(), 73u - 11u);
    EXPECT_EQ(run().runtime().windowCut(), (Rect{3, 22, 789, 474}));
    EXPECT_FALSE(run().timers().anyOn());
    // The fields not named in the initializer take their defaults, so this also says that nothing
    // but LoopIndex was set.
    EXPECT_EQ(state(), GameState{.LoopIndex = 12});
    // The placeholders draw nothing; all but Indietro(0) stay visible.
    EXPECT_TRUE(visible(SetId::Omino, 0));
    EXPECT_FALSE(visible(SetId::Indietro, 0));
    for (int f = 1; f <= 5; ++f) EXPECT_TRUE(visible(fishSet(f), 0));
}

TEST_F(StartAndQuit, F1AndF2BothGiveTheStartingPictureAndTheSameGame) {
    for (const std::uint16_t key : {kKeyF1, kKeyF2}) {
        Game fresh;
        fresh.run().key(key);
        EXPECT_EQ(fresh.shownPictures(), kStartingPicture) << key;
        EXPECT_EQ(fresh.state().GameOn, 1);
        EXPECT_EQ(fresh.state().Position, 1);
        EXPECT_EQ(fresh.state().Carrying, 1);
        EXPECT_EQ(fresh.state().Busy, 0);
        EXPECT_TRUE(fresh.on(TimerId::Engine));
        EXPECT_EQ(fresh.run().soundPlays(), 1);
        // Engine must be the one timer on; any other would mean that the start had already set off
        // a move or a hand-over.
        for (int t = 0; t < kTimerCount; ++t)
            EXPECT_EQ(fresh.on(static_cast<TimerId>(t)), static_cast<TimerId>(t) == TimerId::Engine) << t;
    }
    Game a, b;
    a.run().key(kKeyF1);
    b.run().key(kKeyF2);
    // Thirty seconds without a key give the running game time to bring out a difference that the
    // starting picture doesn't show.
    a.run().advanceTo(30000);
    b.run().advanceTo(30000);
    EXPECT_EQ(a.state(), b.state());
    EXPECT_EQ(a.shownPictures(), b.shownPictures());
}

// Keys that must change nothing at all: no sound, no value, no sprite, no timer.
TEST_F(StartAndQuit, KeysThatDoNothing) {
    struct Case {
        const char* what;
        bool inPlay;
        std::uint16_t key;
        std::uint16_t shift;
    };
    const Case cases[] = {
        {"Left before play", false, kKeyLeft, 0},
        {"Right before play", false, kKeyRight, 0},
        {"Right before play with Shift", false, kKeyRight, kShiftMask},
        {"Space before play", false, 32, 0},
        {"A before play", false, 65, 0},
        {"a key without a code", false, 0, 0},
        {"Up in play", true, 38, 0},
        {"F3 in play", true, 114, 0},
        {"F1 in play", true, kKeyF1, 0},
        {"F2 in play", true, kKeyF2, 0},
        {"F1 in play with Ctrl", true, kKeyF1, kCtrlMask},
        {"Enter in play", true, 13, 0},
    };
    for (const Case& c : cases) {
        Game game;
        if (c.inPlay) game.startPlay();
        const GameState before = game.state();
        // Starting play has already sounded once, so the count is compared with its value before
        // the key and not with zero.
        const int plays = game.run().soundPlays();
        game.run().key(c.key, c.shift);
        EXPECT_EQ(game.state(), before) << c.what;
        EXPECT_EQ(game.run().soundPlays(), plays) << c.what;
        EXPECT_TRUE(game.takeLog().empty()) << c.what;
        EXPECT_EQ(game.on(TimerId::MuoviOmino), false) << c.what;
        EXPECT_FALSE(game.run().runtime().ended()) << c.what;
    }
}

// The table of key roles is the whole truth: every other key code, before
// play and at rest in play, changes nothing; each role's key, where its gate
// lets it, does what its role says.
TEST_F(StartAndQuit, OnlyTheKeysOfTheRolesTableDoAnything) {
    for (const bool inPlay : {false, true}) {
        Game game;
        if (inPlay) game.startPlay();
        const GameState before = game.state();
        // The counter is wider than a key code on purpose: a 16-bit one would wrap from 0xFFFF to
        // 0 and the loop would never end.
        for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
            if (!keyRole(static_cast<std::uint16_t>(code))) game.run().key(static_cast<std::uint16_t>(code));
        EXPECT_EQ(game.state(), before) << inPlay;
        EXPECT_EQ(game.run().soundPlays(), inPlay ? 1 : 0);
        EXPECT_TRUE(game.takeLog().empty()) << inPlay;
    }
    struct Case {
        KeyRole role;
        bool inPlay;
        int rightsFirst;     // steps right before the key, to where it works
        int positionChange;  // by the key, 1 s after it
        bool ended;
    };
    const Case cases[] = {
        {KeyRole::End, false, 0, 0, true},   {KeyRole::GameA, false, 0, 1, false}, {KeyRole::GameB, false, 0, 1, false},
        {KeyRole::Left, true, 6, -2, false}, {KeyRole::Right, true, 0, 2, false},
    };
    // Left needs six Rights first: five steps to Position 11 and the hand-over, after which it
    // walks him back to 9, a change of -2. Before play Position is 0, so a start changes it by 1.
    // The 1000 ms between presses are more than the 400 ms of a move, so both positions are read
    // at rest.
    for (const Case& c : cases) {
        Game game;
        if (c.inPlay) game.startPlay();
        for (int r = 0; r < c.rightsFirst; ++r) game.run().keyAt(game.run().now() + 1000, kKeyRight);
        game.run().advanceBy(1000);
        const int before = game.state().Position;
        game.run().key(keyRoleInfo(c.role).keyCode);
        game.run().advanceBy(1000);
        const std::string_view name = keyRoleInfo(c.role).keyName;
        EXPECT_EQ(game.run().runtime().ended(), c.ended) << name;
        // The End case is run before play, so the check below that GameOn is 1 could not hold for
        // it.
        if (c.ended) continue;
        EXPECT_EQ(game.state().Position - before, c.positionChange) << name;
        EXPECT_EQ(game.state().GameOn, 1) << name;
    }
}

TEST_F(StartAndQuit, HeldF1StartsOnceAndItsRepeatsDoNothing) {
    // The first press comes at 0 and the last repeat at 627 ms, all in one game, so a second start
    // would show in the sound count.
    for (int repeat = 0; repeat < 20; ++repeat) run().keyAt(33 * static_cast<std::uint64_t>(repeat), kKeyF1);
    EXPECT_EQ(run().soundPlays(), 1);
    EXPECT_EQ(shownPictures().count({SetId::Omino, 1}), 1u);
    EXPECT_EQ(state().Position, 1);
}

TEST_F(StartAndQuit, F1DuringAMoveChangesNothing) {
    startPlay();
    run().key(kKeyRight);
    // Taken in the middle of the step, with Position at 2. A restart would put it back to 1, and
    // the comparison would fail.
    const GameState before = state();
    run().key(kKeyF1);
    run().key(kKeyF2);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(run().soundPlays(), 1);
}

TEST_F(StartAndQuit, ModifiersAreNotLookedAt) {
    for (const std::uint16_t shift : {kShiftMask, kCtrlMask, kAltMask, std::uint16_t(7)}) {
        // The two games get the same keys at the same times and differ only in the modifier, so
        // any difference in state or pictures comes from it.
        Game plain, modified;
        for (const std::uint16_t key : {kKeyF2, kKeyRight, kKeyRight, kKeyLeft}) {
            plain.run().keyAt(plain.run().now() + 500, key);
            modified.run().keyAt(modified.run().now() + 500, key, shift);
        }
        EXPECT_EQ(modified.state(), plain.state()) << shift;
        EXPECT_EQ(modified.shownPictures(), plain.shownPictures()) << shift;
        modified.run().key(kKeyEscape, shift);
        EXPECT_TRUE(modified.run().runtime().ended()) << shift;
    }
}

TEST_F(StartAndQuit, EscPlaysTheSoundThenEndsTheProgram) {
    struct Case {
        const char* when;
        int rightPresses;
        std::uint64_t waitMs;
    };
    const Case cases[] = {
        {"in the power-on display", -1, 0}, {"in play at rest", 0, 0}, {"in the middle of a move", 1, 100}};
    for (const Case& c : cases) {
        Game game;
        // A rightPresses of -1 leaves the game in the power-on display and 0 starts play without a
        // move. With 1 and a wait of 100 ms, Esc comes 300 ms before the step would end.
        if (c.rightPresses >= 0) game.startPlay();
        for (int i = 0; i < c.rightPresses; ++i) game.run().key(kKeyRight);
        game.run().advanceBy(c.waitMs);
        const int plays = game.run().soundPlays();
        const GameState before = game.state();
        game.takeLog();
        game.run().key(kKeyEscape);
        EXPECT_EQ(game.run().soundPlays(), plays + 1) << c.when;
        EXPECT_TRUE(game.run().runtime().ended()) << c.when;
        EXPECT_TRUE(game.takeLog().empty()) << c.when << ": the window stays unchanged";
        // No handler runs afterwards: no tick, no key.
        EXPECT_FALSE(game.run().runtime().nextDue().has_value()) << c.when;
        // The 5000 ms would be more than enough to finish the interrupted step, so an equal state
        // shows that its second half was dropped.
        game.run().advanceBy(5000);
        game.run().key(kKeyRight);
        game.run().key(kKeyF1);
        EXPECT_EQ(game.state(), before) << c.when;
        EXPECT_TRUE(game.takeLog().empty()) << c.when;
    }
}

// Keys made while a sound plays wait and are handled after it, in order.
class DuringTheStartSound : public GameTest {
protected:
    DuringTheStartSound() : GameTest(150) {}
};

TEST_F(DuringTheStartSound, ARightPressIsHandledInPlayAtRest) {
    run().keyAt(0, kKeyF1);
    EXPECT_EQ(run().now(), 150u);
    run().keyAt(60, kKeyRight);  // made at 60 ms, handled when the sound has ended
    EXPECT_EQ(state().Position, 2);
    EXPECT_EQ(state().Busy, 1);
    // The 400 ms of the step count from 150, when the press is handled, and not from 60, when it
    // was made: he is still on the way at 549 and arrives at 550.
    run().advanceTo(150 + 399);
    EXPECT_EQ(state().Position, 2);
    run().advanceTo(150 + 400);
    EXPECT_EQ(state().Position, 3);
}

TEST_F(DuringTheStartSound, AnEscStartsTheGameFirstThenPlaysAgainAndEnds) {
    run().keyAt(0, kKeyF1);
    run().keyAt(40, kKeyEscape);
    // The start picture shows that F1 was carried out in full before the waiting Esc was looked
    // at. Esc is then handled at 150 and plays the sound a second time, which brings the clock to
    // 300.
    EXPECT_EQ(shownPictures(), kStartingPicture);
    EXPECT_EQ(run().soundPlays(), 2);
    EXPECT_EQ(run().now(), 300u);
    EXPECT_TRUE(run().runtime().ended());
}

TEST_F(DuringTheStartSound, TheEngineStartsWhenTheSoundHasEnded) {
    run().keyAt(0, kKeyF1);
    // Counted from the press at 0, the first tick would have been due before the sound was over;
    // 151 is 1 ms after its end.
    EXPECT_EQ(run().runtime().nextDue(), 151u);
}

}  // namespace
}  // namespace morvaine
