#include "host/web/web_game.h"

#include <emscripten.h>

#include <string_view>

namespace morvaine {

namespace {

// The page side of the frame (page/game_page.js) and, in the test build
// only, of the change log (page/test_hooks.js).
EM_JS(void, presentBox, (int x, int y, int w, int h), { Module.morvainePage.present(x, y, w, h); });
#ifdef MORVAINE_PAGE_TEST_HOOKS
EM_JS(void, logChange, (double ms, const char* set, int index, int visible),
      { Module.morvaineTestLog(ms, UTF8ToString(set), index, visible); });
#endif

}  // namespace

bool WebGame::start(bool virtualClock, std::uint64_t soundMs, std::string& error) {
    if (runtime_) {
        error = "the game has started already";
        return false;
    }
    virtual_ = virtualClock;
    pageClock_.startNow();
    SoundPlayer* sound = &pageSound_;
    if (virtual_) {
        clock_ = &virtualClock_;
        virtualSound_.emplace(virtualClock_, soundMs);
        sound = &*virtualSound_;
    }
    scene_.emplace(*pictures_);
#ifdef MORVAINE_PAGE_TEST_HOOKS
    scene_->setFlagListener([this](SetId set, int index, bool visible) {
        // The names are views of constant strings that end in a null.
        logChange(static_cast<double>(clock_->nowMs()), setName(set).data(), index, visible ? 1 : 0);
    });
#endif
    compositor_.emplace(*scene_);
    runtime_.emplace(*scene_, *clock_, *sound);
    runtime_->load();
    compositor_->paintAll();
    scene_->clearDirty();
    presentBox(0, 0, kClientWidth, kClientHeight);
    return true;
}

void WebGame::present() {
    for (const Rect& box : compositor_->update()) presentBox(box.x, box.y, box.w, box.h);
}

int WebGame::delay() {
    if (runtime_->ended()) return kEnded;
    const std::optional<std::uint64_t> due = runtime_->nextDue();
    if (!due) return kNoTimer;
    const std::uint64_t now = clock_->nowMs();
    return *due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*due - now, 1u << 30));
}

void WebGame::runTick(const TimerBank::Due& due) {
    ++ticks_;
    runtime_->runTick(due);
    present();
}

int WebGame::keyDown(std::uint16_t keyCode, std::uint16_t shift) {
    if (!runtime_ || runtime_->ended()) return kEnded;
    runtime_->keyDown(keyCode, shift);
    if (!runtime_->ended()) present();
    return delay();
}

int WebGame::wake() {
    if (!runtime_ || runtime_->ended()) return kEnded;
    // One now for all: a timer that came due several times over while the
    // page slept ticks once, and its next tick falls one interval later.
    const std::uint64_t now = clock_->nowMs();
    while (const auto due = runtime_->takeDue(now)) runTick(*due);
    return delay();
}

int WebGame::advanceTo(std::uint64_t ms) {
    if (!runtime_ || runtime_->ended()) return kEnded;
    if (!virtual_) return delay();
    // As VirtualRun does: each tick at its due time.
    for (;;) {
        const auto due = runtime_->nextDue();
        if (!due || *due > ms) break;
        if (*due > virtualClock_.nowMs()) virtualClock_.set(*due);
        if (const auto taken = runtime_->takeDue(virtualClock_.nowMs())) runTick(*taken);
    }
    if (ms > virtualClock_.nowMs()) virtualClock_.set(ms);
    return delay();
}

}  // namespace morvaine
