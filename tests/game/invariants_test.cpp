// A long seeded random run of play: every key, auto-repeats, other keys and
// time advancing by random amounts. After every handler the porter's
// invariants hold and every state value stays in its range.
#include <functional>
#include <random>

#include "tests/game/game_fixture.h"

namespace morvaine {
namespace {

// Returns the first broken rule, or an empty string.
std::string brokenRule(Game& g) {
    const GameState& s = g.state();
    const auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    const bool flagsOk = inRange(s.GameOn, 0, 1) && inRange(s.Busy, 0, 1) && inRange(s.Carrying, 0, 1) &&
                         inRange(s.StepRight, 0, 1) && inRange(s.StepLeft, 0, 1) && inRange(s.HandOver, 0, 1) &&
                         inRange(s.LoopIndex, 0, 13);
    if (!flagsOk) return "a flag out of its range";
    for (const int pos : {s.FishPos1, s.FishPos2, s.FishPos3, s.FishPos4, s.FishPos5})
        if (!inRange(pos, 0, 6)) return "a fish position out of 0-6";
    for (const int active : {s.FishActive1, s.FishActive2, s.FishActive3, s.FishActive4, s.FishActive5})
        if (!inRange(active, 0, 1)) return "a fish flag out of 0-1";
    if (s.GameOn == 0) return {};

    if (!inRange(s.Position, 1, 12)) return "Position out of 1-12";
    // 1: exactly one porter sprite, the porter set's at Position.
    int porters = 0;
    for (const SetId set : {SetId::Omino, SetId::Indietro})
        for (int i = 1; i < setCount(set); ++i) porters += g.visible(set, i);
    if (porters != 1) return "not exactly one porter sprite";
    if (!g.visible(s.Carrying == 1 ? SetId::Omino : SetId::Indietro, s.Position)) return "the wrong porter sprite";
    // 2: Busy exactly while MuoviOmino or Aria is on, never both.
    const bool muovi = g.on(TimerId::MuoviOmino), aria = g.on(TimerId::Aria);
    if (muovi && aria) return "MuoviOmino and Aria on together";
    if ((s.Busy == 1) != (muovi || aria)) return "Busy does not match the move timers";
    // 3: at rest on an odd column with nothing pending.
    if (s.Busy == 0 && (s.Position % 2 == 0 || s.StepRight || s.StepLeft || s.HandOver)) return "at rest mid-move";
    // 4: exactly one pending half while MuoviOmino is on.
    if (muovi && s.StepRight + s.StepLeft + s.HandOver != 1) return "not exactly one pending half";
    // 5: on the bank at rest he always has a parcel.
    if (s.Busy == 0 && s.Carrying == 0 && !inRange(s.Position, 3, 11)) return "empty-handed off the turtles";
    // 6: exactly one receiver sprite, the taking one while aspetta runs.
    const bool taking = g.on(TimerId::aspetta);
    if (g.visible(SetId::Raccoglicasse, 1) != taking || g.visible(SetId::Raccoglicasse, 0) == taking)
        return "the wrong receiver sprite";
    // No fall and no lives in play; only lane 1 ever shows a fish, the one at its position.
    for (int i = 0; i < 5; ++i)
        if (g.visible(SetId::mori, i)) return "a fall shown in play";
    for (int i = 0; i < 3; ++i)
        if (g.visible(SetId::Life, i)) return "a life mark shown in play";
    for (int lane = 1; lane <= 5; ++lane)
        for (int k = 1; k <= 5; ++k)
            if (g.visible(fishSet(lane), k) != (lane == 1 && s.FishPos1 == k)) return "the wrong fish frame";
    return {};
}

// One step of a random session: time passing, or a key-down with its
// auto-repeats 33 ms apart.
struct Step {
    std::uint64_t pauseMs = 0;
    std::uint16_t key = 0;
    std::uint16_t shift = 0;
    int presses = 0;
};

std::vector<Step> randomSession(std::uint64_t seed, int steps) {
    std::mt19937_64 random(seed);
    const std::uint16_t keys[] = {kKeyLeft, kKeyRight, kKeyF1, kKeyF2, kKeyEscape, 32, 38, 40, 65, 0};
    const std::uint16_t keyWeights[] = {30, 30, 2, 2, 1, 2, 2, 2, 2, 1};
    std::discrete_distribution<int> pickKey(std::begin(keyWeights), std::end(keyWeights));
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<std::uint64_t> pause(0, 900);
    std::uniform_int_distribution<std::uint16_t> shift(0, 7);
    std::vector<Step> session;
    for (int i = 0; i < steps; ++i) {
        const int a = action(random);
        Step step;
        if (a < 4) {
            step.pauseMs = pause(random);
        } else {
            step.key = keys[pickKey(random)];
            step.shift = shift(random) & 1 ? shift(random) : 0;
            step.presses = a == 9 ? 1 + static_cast<int>(pause(random) % 20) : 1;
        }
        session.push_back(step);
    }
    return session;
}

// Plays the session, starting a new game whenever Esc has ended one; calls
// afterStep after every step.
template <typename AfterStep>
void play(const std::vector<Step>& session, bool everyTick, const std::function<void(Game&)>& onNewGame,
          AfterStep afterStep) {
    auto game = std::make_unique<Game>();
    const auto begin = [&] {
        game = std::make_unique<Game>();
        game->run().runtime().setSkipIdleTicks(!everyTick);
        onNewGame(*game);
    };
    begin();
    for (const Step& step : session) {
        if (step.presses == 0) game->run().advanceBy(step.pauseMs);
        for (int r = 0; r < step.presses && !game->run().runtime().ended(); ++r)
            game->run().keyAt(game->run().now() + (r ? 33 : 0), step.key, step.shift);
        afterStep(*game);
        if (game->run().runtime().ended()) begin();
    }
}

TEST(RandomPlay, InvariantsHoldAfterEveryHandler) {
    long handlers = 0, games = 0;
    std::string firstBroken;
    Game* current = nullptr;
    play(
        randomSession(20261231, 100000), true,
        [&](Game& g) {
            current = &g;
            ++games;
            g.run().setAfterHandler([&] {
                ++handlers;
                if (!firstBroken.empty()) return;
                const std::string broken = brokenRule(*current);
                if (!broken.empty()) firstBroken = broken + ", at " + std::to_string(current->run().now()) + " ms";
            });
        },
        [](Game&) {});
    EXPECT_EQ(firstBroken, "");
    EXPECT_GT(handlers, 1000000) << "the run must reach deep into play";
    EXPECT_GT(games, 1);
}

// Not waking for ticks that change nothing must not change anything seen:
// the same flag changes at the same times, the same state after every step.
TEST(RandomPlay, SkippingIdleTicksChangesNothingSeen) {
    const std::vector<Step> session = randomSession(77, 30000);
    struct Record {
        std::vector<std::string> log;
        std::vector<GameState> states;
    };
    const auto record = [&](bool everyTick) {
        Record r;
        play(
            session, everyTick, [](Game&) {},
            [&](Game& g) {
                for (std::string& line : g.takeLog()) r.log.push_back(std::move(line));
                r.states.push_back(g.state());
            });
        return r;
    };
    const Record every = record(true), skipping = record(false);
    ASSERT_GT(every.log.size(), 10000u);
    EXPECT_EQ(skipping.log, every.log);
    EXPECT_TRUE(skipping.states == every.states);
}

}  // namespace
}  // namespace morvaine
