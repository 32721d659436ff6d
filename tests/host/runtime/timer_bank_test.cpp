// The timer rules on a virtual millisecond clock.
#include <gtest/gtest.h>

#include <vector>

#include "host/runtime/timer_bank.h"

namespace morvaine {
namespace {

// Delivers ticks up to `until` on the virtual clock, each exactly when
// due, and returns the times `id` ticked; onTick may switch timers.
template <typename OnTick>
std::vector<std::uint64_t> run(TimerBank& bank, TimerId id, std::uint64_t until, OnTick onTick) {
    std::vector<std::uint64_t> ticks;
    for (auto due = bank.nextDue(); due && *due <= until; due = bank.nextDue()) {
        const auto taken = bank.takeDue(*due);
        if (taken->id == id) ticks.push_back(*due);
        onTick(taken->id, *due);
    }
    return ticks;
}

using Ticks = std::vector<std::uint64_t>;

TEST(TimerRules, FirstTickComesOneFullIntervalAfterSwitchOn) {
    TimerBank bank;
    bank.switchOn(TimerId::Aria, 1000);
    EXPECT_EQ(run(bank, TimerId::Aria, 1700, [](TimerId, std::uint64_t) {}), (Ticks{1200, 1400, 1600}));
}

TEST(TimerRules, SwitchingOnATimerThatIsOnChangesNothing) {
    TimerBank bank;
    bank.switchOn(TimerId::TestaTurtle, 0);
    bank.switchOn(TimerId::Aria, 0);
    // Aria's ticks keep switching TestaTurtle on: its count must not move.
    const Ticks ticks = run(bank, TimerId::TestaTurtle, 3300, [&](TimerId id, std::uint64_t t) {
        if (id == TimerId::Aria) bank.switchOn(TimerId::TestaTurtle, t);
    });
    EXPECT_EQ(ticks, (Ticks{1600, 3200}));
}

TEST(TimerRules, OffThenOnInOneHandlerRestartsAFullInterval) {
    TimerBank bank;
    bank.switchOn(TimerId::TestaTurtle, 0);
    bank.switchOn(TimerId::MuoviOmino, 0);
    const Ticks ticks = run(bank, TimerId::TestaTurtle, 5000, [&](TimerId id, std::uint64_t t) {
        if (id == TimerId::MuoviOmino) {  // a step at 400 ms restarts the head-up count
            bank.switchOff(TimerId::MuoviOmino);
            bank.switchOff(TimerId::TestaTurtle);
            bank.switchOn(TimerId::TestaTurtle, t);
        }
        if (id == TimerId::TestaTurtle) bank.switchOff(TimerId::TestaTurtle);
    });
    EXPECT_EQ(ticks, (Ticks{2000}));
}

TEST(TimerRules, SwitchedOffInItsOwnTickItTicksOnceAndStopsAtOnce) {
    TimerBank bank;
    bank.switchOn(TimerId::aspetta, 10);
    const Ticks ticks = run(bank, TimerId::aspetta, 10000, [&](TimerId id, std::uint64_t) { bank.switchOff(id); });
    EXPECT_EQ(ticks, (Ticks{410}));
    EXPECT_FALSE(bank.isOn(TimerId::aspetta));
    EXPECT_FALSE(bank.nextDue().has_value());
}

TEST(TimerRules, SwitchingOffStopsATimerEvenWhenItsIntervalHasJustRunOut) {
    TimerBank bank;
    bank.switchOn(TimerId::MuoviOmino, 0);
    bank.switchOn(TimerId::aspetta, 0);  // both due at 400; MuoviOmino's tick comes first and stops aspetta
    const Ticks ticks = run(bank, TimerId::aspetta, 1000, [&](TimerId id, std::uint64_t) {
        if (id == TimerId::MuoviOmino) {
            bank.switchOff(TimerId::MuoviOmino);
            bank.switchOff(TimerId::aspetta);
        }
    });
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(bank.isOn(TimerId::aspetta));
}

TEST(TimerRules, ALateTickComesOnceAndTheNextOneIntervalAfterIt) {
    struct Case {
        std::uint64_t lateBy;  // how long past its due time the tick is delivered
        Ticks expected;        // the ticks delivered from then on, up to 2000
    };
    const Case cases[] = {
        {0, {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000}},
        {150, {350, 550, 750, 950, 1150, 1350, 1550, 1750, 1950}},
        {650, {850, 1050, 1250, 1450, 1650, 1850}},  // three intervals missed: one tick, not four
    };
    for (const Case& c : cases) {
        TimerBank bank;
        bank.switchOn(TimerId::Aria, 0);
        Ticks ticks;
        const auto first = bank.takeDue(200 + c.lateBy);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->dueMs, 200u);
        ticks.push_back(200 + c.lateBy);
        EXPECT_FALSE(bank.takeDue(200 + c.lateBy).has_value()) << "missed ticks must not be made up";
        const Ticks rest = run(bank, TimerId::Aria, 2000, [](TimerId, std::uint64_t) {});
        ticks.insert(ticks.end(), rest.begin(), rest.end());
        EXPECT_EQ(ticks, c.expected) << "late by " << c.lateBy;
    }
}

TEST(TimerRules, TimersDueTogetherTickOneAfterTheOtherEachOnce) {
    TimerBank bank;
    bank.switchOn(TimerId::MuoviOmino, 0);
    bank.switchOn(TimerId::aspetta, 0);
    bank.switchOn(TimerId::Aria, 200);
    bank.switchOn(TimerId::Fishone, 0);
    bank.switchOn(TimerId::Engine, 399);
    std::vector<TimerId> order;
    while (const auto due = bank.takeDue(1600)) order.push_back(due->id);
    // The engine's tick first, so that it never waits behind another's redraw.
    EXPECT_EQ(order, (std::vector<TimerId>{TimerId::Engine, TimerId::MuoviOmino, TimerId::Aria, TimerId::aspetta,
                                           TimerId::Fishone}));
}

TEST(TimerRules, TheTimeNeverWrapsOnA64BitCount) {
    TimerBank bank;
    const std::uint64_t late = (std::uint64_t{1} << 40);  // far beyond a 32-bit millisecond count
    bank.switchOn(TimerId::Fishone, late);
    EXPECT_EQ(bank.nextDue(), late + 1600);
    EXPECT_FALSE(bank.takeDue(late + 1599).has_value());
    EXPECT_TRUE(bank.takeDue(late + 1600).has_value());
}

TEST(TimerRules, AnIdleTimerKeepsItsGridAndIsNotWokenFor) {
    struct Case {
        TimerId id;
        std::uint64_t idleAt;       // its last tick changed nothing
        std::uint64_t wakeAt;       // a handler that changed something ran, due then
        std::optional<TimerId> by;  // that handler's timer; none for a key
        std::uint64_t nextDue;      // the idle timer's next tick
    };
    const Case cases[] = {
        {TimerId::Engine, 5, 100, TimerId::tarta1, 101},           // the engine's tick at 100 came first
        {TimerId::Fishtwo, 900, 1700, TimerId::MuoviOmino, 1700},  // its tick at 1700 is still to come
        {TimerId::Fishtwo, 900, 1700, TimerId::Fishfive, 2500},    // its tick at 1700 came first
        {TimerId::Engine, 5, 100, std::nullopt, 101},              // ticks at a key's time come first
        {TimerId::Fishone, 1, 5000, std::nullopt, 6401},
        {TimerId::Fishone, 1, 4801, std::nullopt, 6401},
        {TimerId::Fishone, 1, 1000, std::nullopt, 1601},  // woken before its next point
    };
    for (const Case& c : cases) {
        TimerBank bank;
        bank.switchOn(c.id, c.idleAt - timerInfo(c.id).intervalMs);
        ASSERT_TRUE(bank.takeDue(c.idleAt).has_value());
        bank.markIdle(c.id);
        EXPECT_FALSE(bank.nextDue().has_value()) << "nothing is woken for an idle timer";
        EXPECT_FALSE(bank.takeDue(c.wakeAt).has_value());
        bank.wakeIdle(c.wakeAt, c.by);
        EXPECT_FALSE(bank.isIdle(c.id));
        EXPECT_EQ(bank.nextDue(), c.nextDue) << timerInfo(c.id).name << " woken at " << c.wakeAt;
    }
    TimerBank bank;
    bank.switchOn(TimerId::Engine, 0);
    bank.markIdle(TimerId::Engine);
    bank.switchOff(TimerId::Engine);
    bank.switchOn(TimerId::Engine, 50);
    EXPECT_EQ(bank.nextDue(), 51u) << "switching off ends the idleness";
}

TEST(TimerRules, WithNoTimerOnNothingIsEverDue) {
    TimerBank bank;
    EXPECT_FALSE(bank.anyOn());
    EXPECT_FALSE(bank.nextDue().has_value());
    EXPECT_FALSE(bank.takeDue(~std::uint64_t{0}).has_value());
}

}  // namespace
}  // namespace morvaine
