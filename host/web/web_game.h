// The game in a web page: the scene with its sprites' pictures decoded as
// on the desktop and its background as the browser decoded it, the runtime
// on the page's clock (or, for the tests, on a virtual clock moved by the
// page), the compositor's frame handed to the page's canvas box by box after
// every handler, and every change of a visible flag reported to the page's
// change log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/game_driver.h"
#include "host/runtime/runtime.h"
#include "host/runtime/virtual_clock.h"
#include "host/web/page_clock.h"
#include "host/web/web_sound.h"
#include "scene/picture_block.h"

namespace morvaine {

class WebGame final : private Screen {
public:
    // Delays handed back to the page: milliseconds until the next tick is
    // due, or one of these.
    static constexpr int kNoTimer = -1;
    static constexpr int kEnded = -2;

    // Before start: where the page writes the background as the browser
    // decoded it (page/game_page.js), RGBA bytes row by row; nullptr for a
    // size other than the background's.
    std::uint32_t* backgroundBuffer(int width, int height);

    // Before start: a block of the pictures kept from an earlier start
    // (scene/picture_block.h), taken in place of decoding when it is this
    // program's pictures exactly. False, with nothing taken, otherwise.
    bool takePictureBlock(const std::uint32_t* words, std::size_t count);
    // The words such a block has, 0 when it can't be told.
    static std::size_t pictureBlockWords();
    // After start: the scene's pictures as such a block.
    std::vector<std::uint32_t> pictureBlock() const { return writePictureBlock(*pictures_); }

    // Decodes the sprites' pictures (unless a block gave them), makes the scene with every sprite
    // visible, delivers the load notice and shows the whole first frame.
    // False, with a message, when it can't. virtualClock: time moves only by
    // advanceTo, and each sound takes soundMs of it.
    bool start(bool virtualClock, std::uint64_t soundMs, std::string& error);

    // A key-down now; may be suspended while a sound plays.
    int keyDown(std::uint16_t keyCode, std::uint16_t shift);
    // Delivers the ticks due now, each once, and shows their changes.
    int wake();
    // Virtual clock: every tick due up to ms, each at its due time.
    int advanceTo(std::uint64_t ms);

    std::uint64_t now() { return clock_->nowMs(); }
    // The page clock's reading (performance.now) at the game's time 0.
    double epoch() const { return pageClock_.epoch(); }
    std::uint64_t ticks() const { return driver_ ? driver_->ticks() : 0; }
    const std::uint32_t* frame() const { return driver_->compositor().frame().data(); }

private:
    // Hands the boxes to the page's canvas.
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) override;
    int delay();

    std::unique_ptr<ScenePictures> pictures_ = std::make_unique<ScenePictures>();
    PageClock pageClock_;
    VirtualClock virtualClock_;
    Clock* clock_ = &pageClock_;
    WebSound pageSound_;
    std::optional<VirtualSound> virtualSound_;
    std::optional<GameDriver> driver_;
    bool virtual_ = false;
    bool picturesTaken_ = false;
};

}  // namespace morvaine
