/*
 * Runs the game behind the page's calls. The pictures come first, either from a kept block or from
 * the browser's background and the decoded sprites; start then builds the driver over one clock
 * and one sound player. After that keyDown, wake and advanceTo each pass their event to the driver
 * and answer with delay(), which tells the page when to call again. Whether driver_ is set decides
 * which calls work: it closes the picture intake and opens the event calls.
 */
#include "host/web/web_game.h"

#include <emscripten.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "scene/decoding/picture_decoder.h"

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
    if (driver_) {
        error = "the game has started already";
        return false;
    }
    // A block taken earlier stands in for both the background and the sprites, so neither is
    // looked at here.
    if (!picturesTaken_) {
        if (pictures_->background.empty()) {
            error = "picture background.jpg was not decoded";
            return false;
        }
        if (!decodeSpritePictures(*pictures_, error)) return false;
    }
    virtual_ = virtualClock;
    // Time 0 is set again here, so that the time spent loading pictures since construction does
    // not count as game time.
    pageClock_.startNow();
    SoundPlayer* sound = &pageSound_;
    if (virtual_) {
        clock_ = &virtualClock_;
        virtualSound_.emplace(virtualClock_, soundMs);
        sound = &*virtualSound_;
    }
    driver_.emplace(*pictures_, *clock_, *sound);
#ifdef MORVAINE_PAGE_TEST_HOOKS
    // Set before the driver starts, so that a flag changed during the start is logged too.
    driver_->scene().setFlagListener([this](SetId set, int index, bool visible) {
        // The names are views of constant strings that end in a null.
        logChange(static_cast<double>(clock_->nowMs()), setName(set).data(), index, visible ? 1 : 0);
    });
#endif
    return driver_->start(*this, error);
}

std::size_t WebGame::pictureBlockWords() {
    PictureSizes sizes;
    std::string error;
    return scenePictureSizes(sizes, error) ? morvaine::pictureBlockWords(sizes) : 0;
}

bool WebGame::takePictureBlock(const std::uint32_t* words, std::size_t count) {
    PictureSizes sizes;
    std::string error;
    if (driver_ || !scenePictureSizes(sizes, error)) return false;
    // A refused block leaves picturesTaken_ false, so start goes back to decoding.
    picturesTaken_ = readPictureBlock(words, count, sizes, *pictures_);
    return picturesTaken_;
}

std::uint32_t* WebGame::backgroundBuffer(int width, int height) {
    if (driver_ || width != kBackgroundWidth || height != kBackgroundHeight) return nullptr;
    Picture& p = pictures_->background;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Points into pictures_ itself: what the page writes there is the background, with no copy to
    // hand back.
    return p.pixels.data();
}

bool WebGame::present(const Compositor&, const std::vector<Rect>& boxes, std::string&) {
    for (const Rect& box : boxes) presentBox(box.x, box.y, box.w, box.h);
    return true;
}

// Needs driver_ set, which its callers check first. A tick due at 1016 gives 16 when now is 1000,
// and one due at 990 gives 0. The comparison comes before the unsigned subtraction, which would
// wrap for a late tick, and the cap of 2^30 ms (about 12 days) keeps the result within an int.
int WebGame::delay() {
    if (driver_->ended()) return kEnded;
    const std::optional<std::uint64_t> due = driver_->nextWake();
    if (!due) return kNoTimer;
    const std::uint64_t now = clock_->nowMs();
    return *due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(*due - now, 1u << 30));
}

int WebGame::keyDown(std::uint16_t keyCode, std::uint16_t shift) {
    if (!driver_ || driver_->ended()) return kEnded;
    driver_->keyDown(keyCode, shift);
    // The key may have ended the game; delay() looks again and then answers kEnded.
    return delay();
}

int WebGame::wake() {
    if (!driver_ || driver_->ended()) return kEnded;
    driver_->deliverDue(clock_->nowMs());
    return delay();
}

int WebGame::advanceTo(std::uint64_t ms) {
    if (!driver_ || driver_->ended()) return kEnded;
    // On the page's clock nothing is moved, and the call only answers with the delay.
    if (virtual_) driver_->advanceTo(virtualClock_, ms);
    return delay();
}

}  // namespace morvaine
