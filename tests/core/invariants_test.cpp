// A long seeded random run of play: every key, auto-repeats, other keys and
// time advancing by random amounts. After every handler the porter's
// invariants hold and every state value stays in its range.
#include <random>

#include "tests/core/game_fixture.h"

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
        for (int i = 1; i < setInfo(set).count; ++i) porters += g.visible(set, i);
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

TEST(RandomPlay, InvariantsHoldAfterEveryHandler) {
    std::mt19937_64 random(20261231);
    const std::uint16_t keys[] = {kKeyLeft, kKeyRight, kKeyF1, kKeyF2, kKeyEscape, 32, 38, 40, 65, 0};
    const std::uint16_t keyWeights[] = {30, 30, 2, 2, 1, 2, 2, 2, 2, 1};
    std::discrete_distribution<int> pickKey(std::begin(keyWeights), std::end(keyWeights));
    std::uniform_int_distribution<int> action(0, 9);
    std::uniform_int_distribution<std::uint64_t> pause(0, 900);
    std::uniform_int_distribution<std::uint16_t> shift(0, 7);

    std::unique_ptr<Game> game;
    long events = 0, handlers = 0, games = 0;
    std::string firstBroken;
    const auto newGame = [&] {
        game = std::make_unique<Game>();
        ++games;
        game->run().setAfterHandler([&] {
            ++handlers;
            if (!firstBroken.empty()) return;
            const std::string broken = brokenRule(*game);
            if (!broken.empty())
                firstBroken = broken + ", event " + std::to_string(events) + ", at " +
                              std::to_string(game->run().now()) + " ms";
        });
    };
    newGame();
    while (events < 100000 && firstBroken.empty()) {
        ++events;
        const int a = action(random);
        if (a < 4) {  // time passes, tick by tick
            game->run().advanceBy(pause(random));
        } else {  // a key-down, or a burst of auto-repeats
            const std::uint16_t key = keys[pickKey(random)];
            const int repeats = a == 9 ? 1 + static_cast<int>(pause(random) % 20) : 1;
            for (int r = 0; r < repeats && !game->run().runtime().ended(); ++r)
                game->run().keyAt(game->run().now() + (r ? 33 : 0), key, shift(random) & 1 ? shift(random) : 0);
        }
        if (game->run().runtime().ended()) newGame();
    }
    EXPECT_EQ(firstBroken, "");
    EXPECT_GT(handlers, 1000000) << "the run must reach deep into play";
    EXPECT_GT(games, 1);
}

}  // namespace
}  // namespace morvaine
