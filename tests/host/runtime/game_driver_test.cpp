// The driver every host runs the game through: its start-up in order, what
// it presents after each handler, and how it delivers the ticks due on the
// real clock (one now for all) and on the virtual one (each when due).
#include "host/runtime/game_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/keys.h"
#include "host/runtime/virtual_clock.h"

namespace morvaine {
namespace {

// Pictures of our own: each sprite that has one a block of its box's size
// in a colour of its row, with a transparent pixel in every four; the
// background a plain grey over the whole client area.
const ScenePictures& blockPictures() {
    static const auto pictures = [] {
        auto p = std::make_unique<ScenePictures>();
        p->background = {kClientWidth, kClientHeight,
                         std::vector<std::uint32_t>(static_cast<std::size_t>(kClientWidth * kClientHeight), 0xFF808080),
                         0, 0};
        for (int row = 0; row < kSpriteCount; ++row) {
            if (!kSprites[static_cast<std::size_t>(row)].hasPicture) continue;
            const Rect box = spriteBox(row);
            Picture& pic = p->sprites[static_cast<std::size_t>(row)];
            pic.width = box.w;
            pic.height = box.h;
            for (int i = 0; i < box.w * box.h; ++i)
                pic.pixels.push_back(i % 4 == 3 ? 0u : 0xFF000000u | static_cast<std::uint32_t>(row * 0x030507));
        }
        return p;
    }();
    return *pictures;
}

// The whole frame painted afresh from the scene's flags.
std::vector<std::uint32_t> fullPaint(const GameDriver& driver) {
    Scene copy(blockPictures());
    for (int row = 0; row < kSpriteCount; ++row) {
        const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
        copy.setVisible(s.set, s.index, driver.runtime().scene().visibleRow(row));
    }
    Compositor compositor(copy);
    compositor.paintAll();
    return compositor.frame();
}

// A screen that writes down every call made to it, and can be told to fail.
class RecordingScreen final : public Screen {
public:
    bool present(const Compositor&, const std::vector<Rect>& boxes, std::string& error) override {
        calls.push_back("present");
        presents.push_back(boxes);
        if (failPresent) error = "the screen is gone";
        return !failPresent;
    }
    void cutTo(const Rect& c) override {
        calls.push_back("cutTo");
        cut = c;
    }
    bool frameTarget(std::optional<FrameView>& target, std::string& error) override {
        calls.push_back("frameTarget");
        return Screen::frameTarget(target, error);
    }
    bool paintBackground(FrameView, std::string&) override {
        calls.push_back("paintBackground");
        return true;
    }
    void beforeFirstPresent() override { calls.push_back("beforeFirstPresent"); }

    std::vector<std::string> calls;
    std::vector<std::vector<Rect>> presents;
    std::optional<Rect> cut;
    bool failPresent = false;
};

// A frame target of the test's own, as a window's surface would be: wider
// than the client area, so that its pitch is not the frame's width.
class TargetScreen final : public Screen {
public:
    static constexpr int kPitch = kClientWidth + 11;
    bool present(const Compositor&, const std::vector<Rect>&, std::string&) override { return true; }
    bool frameTarget(std::optional<FrameView>& target, std::string&) override {
        target = FrameView{pixels.data(), kPitch};
        return true;
    }
    // What the desktop does here: the background goes straight in.
    bool paintBackground(FrameView frame, std::string&) override {
        backgroundAt = frame.pixels;
        return true;
    }
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(kPitch * kClientHeight));
    const std::uint32_t* backgroundAt = nullptr;
};

struct Driven {
    VirtualClock clock;
    VirtualSound sound{clock, 0};
    GameDriver driver{blockPictures(), clock, sound};
};

TEST(GameDriver, StartsUpInOrderAndPresentsTheWholeClientAreaFirst) {
    Driven d;
    std::vector<std::string> flagChanges;
    d.driver.scene().setFlagListener(
        [&](SetId set, int index, bool) { flagChanges.push_back(std::string(setName(set)) + std::to_string(index)); });
    RecordingScreen screen;
    std::string error;
    ASSERT_TRUE(d.driver.start(screen, error)) << error;
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{"cutTo", "frameTarget", "paintBackground", "beforeFirstPresent", "present"}));
    EXPECT_EQ(screen.cut, kClientCut);
    ASSERT_EQ(screen.presents.size(), 1u);
    EXPECT_EQ(screen.presents[0], std::vector<Rect>{kClientRect});
    EXPECT_EQ(flagChanges.size(), 12u) << "the load notice hides Indietro(0) to (11), seen by the listener";
    EXPECT_TRUE(d.driver.scene().dirty().empty());
    EXPECT_EQ(d.driver.compositor().frame(), fullPaint(d.driver));
    EXPECT_FALSE(d.driver.start(screen, error)) << "it starts once";
}

TEST(GameDriver, PaintsIntoTheHostsFrameTargetAndRepaintsIntoANewOne) {
    Driven d;
    TargetScreen screen;
    std::string error;
    ASSERT_TRUE(d.driver.start(screen, error)) << error;
    EXPECT_EQ(screen.backgroundAt, screen.pixels.data());
    EXPECT_TRUE(d.driver.compositor().frame().empty()) << "no frame of its own";
    d.driver.keyDown(kKeyF1, 0);
    const std::vector<std::uint32_t> expected = fullPaint(d.driver);
    // The window's surface changes: the new one is painted whole.
    screen.pixels.assign(screen.pixels.size(), 0);
    ASSERT_TRUE(d.driver.repaint(error)) << error;
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x)
            ASSERT_EQ(screen.pixels[static_cast<std::size_t>(y * TargetScreen::kPitch + x)],
                      expected[static_cast<std::size_t>(y * kClientWidth + x)])
                << x << "," << y;
}

// After every handler the frame is what a full paint would give, and what
// was presented covers every pixel that changed.
TEST(GameDriver, AfterEachHandlerPresentsTheBoxesThatChanged) {
    Driven d;
    RecordingScreen screen;
    std::string error;
    ASSERT_TRUE(d.driver.start(screen, error)) << error;
    std::vector<std::uint32_t> shown = d.driver.compositor().frame();
    int handlers = 0, mismatches = 0, unpresented = 0;
    std::size_t presentsSeen = screen.presents.size();
    d.driver.hooks().afterHandler = [&] {
        ++handlers;
        const std::vector<std::uint32_t>& frame = d.driver.compositor().frame();
        if (frame != fullPaint(d.driver)) ++mismatches;
        for (; presentsSeen < screen.presents.size(); ++presentsSeen)
            for (const Rect& b : screen.presents[presentsSeen])
                for (int y = b.y; y < b.bottom(); ++y)
                    for (int x = b.x; x < b.right(); ++x) {
                        const auto i = static_cast<std::size_t>(y * kClientWidth + x);
                        shown[i] = frame[i];
                    }
        if (shown != frame) ++unpresented;
    };
    EXPECT_TRUE(d.driver.keyDown(kKeyF1, 0)) << "the start changes the picture";
    d.driver.advanceTo(d.clock, 500);
    EXPECT_TRUE(d.driver.keyDown(kKeyRight, 0));
    EXPECT_FALSE(d.driver.keyDown(kKeyRight, 0)) << "a press during a step changes nothing";
    d.driver.advanceTo(d.clock, 12000);
    EXPECT_GT(handlers, 20);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(unpresented, 0);
    for (std::size_t i = 1; i < screen.presents.size(); ++i)
        EXPECT_FALSE(screen.presents[i].empty()) << "present " << i << " had no boxes";
}

// The real clock: a wake late by seconds delivers each timer due once, at
// its first due time; the virtual clock delivers every tick when due.
TEST(GameDriver, OnTheRealClockEachDueTimerTicksOnceOnTheVirtualEachTickWhenDue) {
    struct Case {
        const char* what;
        bool realClock;
        std::uint64_t wakeAt;
        int engineTicks;  // the 1 ms engine timer, every tick delivered
    };
    const Case cases[] = {
        {"real clock, woken 1 ms after play began", true, 1, 1},
        {"real clock, woken 5 s after play began", true, 5000, 1},
        {"virtual clock, to 5 s", false, 5000, 5000},
    };
    for (const Case& c : cases) {
        Driven d;
        RecordingScreen screen;
        std::string error;
        ASSERT_TRUE(d.driver.start(screen, error)) << error;
        d.driver.runtime().setSkipIdleTicks(false);
        d.driver.keyDown(kKeyF1, 0);
        std::map<TimerId, std::vector<std::uint64_t>> dues;
        d.driver.hooks().tickStarting = [&](const TimerBank::Due& due) { dues[due.id].push_back(due.dueMs); };
        if (c.realClock) {
            d.clock.set(c.wakeAt);
            d.driver.deliverDue(d.clock.nowMs());
        } else {
            d.driver.advanceTo(d.clock, c.wakeAt);
        }
        EXPECT_EQ(dues[TimerId::Engine].size(), static_cast<std::size_t>(c.engineTicks)) << c.what;
        EXPECT_EQ(dues[TimerId::Engine].front(), 1u) << c.what;
        if (!c.realClock) {
            EXPECT_EQ(dues[TimerId::Engine].back(), c.wakeAt) << c.what;
        } else {
            for (const auto& [id, times] : dues)
                EXPECT_EQ(times.size(), 1u) << c.what << ", timer " << static_cast<int>(id);
        }
        EXPECT_EQ(d.driver.ticks(), [&] {
            std::uint64_t n = 0;
            for (const auto& [id, times] : dues) n += times.size();
            return n;
        }()) << c.what;
        ASSERT_TRUE(d.driver.nextWake()) << c.what;
        EXPECT_GT(*d.driver.nextWake(), c.wakeAt) << c.what;
    }
}

TEST(GameDriver, AnEndingHostStopsTheBatchAndPresentsNoMore) {
    Driven d;
    RecordingScreen screen;
    std::string error;
    ASSERT_TRUE(d.driver.start(screen, error)) << error;
    d.driver.runtime().setSkipIdleTicks(false);
    d.driver.keyDown(kKeyF1, 0);
    const std::size_t presents = screen.presents.size();
    bool ending = false;
    d.driver.hooks().ending = [&] { return ending; };
    int ticks = 0;
    d.driver.hooks().tickStarting = [&](const TimerBank::Due&) { ++ticks; };
    ending = true;
    EXPECT_FALSE(d.driver.keyDown(kKeyRight, 0)) << "the step is taken but not shown";
    EXPECT_EQ(d.driver.runtime().state().Busy, 1);
    d.clock.set(20000);  // the engine, the fish and the step are all due
    d.driver.deliverDue(d.clock.nowMs());
    EXPECT_EQ(ticks, 1) << "the batch stops after the first handler";
    EXPECT_EQ(screen.presents.size(), presents);
    EXPECT_FALSE(d.driver.scene().dirty().empty()) << "what changed is left unpainted";
}

TEST(GameDriver, AFailingPresentIsKeptAndDeliversNoMore) {
    {
        Driven d;
        RecordingScreen screen;
        screen.failPresent = true;
        std::string error;
        EXPECT_FALSE(d.driver.start(screen, error));
        EXPECT_EQ(error, "the screen is gone");
    }
    Driven d;
    RecordingScreen screen;
    std::string error;
    ASSERT_TRUE(d.driver.start(screen, error)) << error;
    EXPECT_TRUE(d.driver.presentError().empty());
    screen.failPresent = true;
    d.driver.keyDown(kKeyF1, 0);
    EXPECT_EQ(d.driver.presentError(), "the screen is gone");
    int ticks = 0;
    d.driver.hooks().tickStarting = [&](const TimerBank::Due&) { ++ticks; };
    d.clock.set(5000);
    d.driver.deliverDue(d.clock.nowMs());
    d.driver.advanceTo(d.clock, 9000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(d.clock.nowMs(), 9000u) << "the virtual clock still moves";
}

TEST(GameDriver, EscEndsWithNoFurtherPresentOrWake) {
    Driven d;
    RecordingScreen screen;
    std::string error;
    ASSERT_TRUE(d.driver.start(screen, error)) << error;
    d.driver.keyDown(kKeyF1, 0);
    ASSERT_TRUE(d.driver.nextWake());
    const std::size_t presents = screen.presents.size();
    EXPECT_FALSE(d.driver.keyDown(kKeyEscape, 0));
    EXPECT_TRUE(d.driver.ended());
    EXPECT_FALSE(d.driver.nextWake());
    EXPECT_EQ(screen.presents.size(), presents);
    EXPECT_EQ(d.sound.plays(), 2);
}

}  // namespace
}  // namespace morvaine
