// What the page calls: the compiled-in picture files for the browser to
// decode, the start, key-downs, timer wake-ups and the test's virtual clock.
// Every call but morvaine_key returns at once; morvaine_key may be suspended
// while a sound plays, and the page calls nothing else meanwhile.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "host/web/browser_pictures.h"
#include "host/web/web_game.h"

namespace {

morvaine::WebGame& game() {
    static morvaine::WebGame instance;
    return instance;
}

morvaine::BrowserPictures& pictures() {
    static morvaine::BrowserPictures instance(game().pictures());
    return instance;
}

EM_JS(void, reportFailure, (const char* message), { Module.morvainePage.fail(UTF8ToString(message)); });

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int morvaine_file_count() { return static_cast<int>(morvaine::BrowserPictures::fileCount()); }
EMSCRIPTEN_KEEPALIVE const unsigned char* morvaine_file_data(int file) {
    return morvaine::BrowserPictures::fileData(static_cast<std::size_t>(file));
}
EMSCRIPTEN_KEEPALIVE int morvaine_file_size(int file) {
    return static_cast<int>(morvaine::BrowserPictures::fileSize(static_cast<std::size_t>(file)));
}
EMSCRIPTEN_KEEPALIVE const char* morvaine_file_type(int file) {
    return morvaine::BrowserPictures::fileType(static_cast<std::size_t>(file));
}
EMSCRIPTEN_KEEPALIVE std::uint32_t* morvaine_picture_buffer(int file, int width, int height) {
    return pictures().bufferFor(static_cast<std::size_t>(file), width, height);
}

// 1 when the game runs, 0 (with the reason given to the page) when it can't.
EMSCRIPTEN_KEEPALIVE int morvaine_start(int virtualClock, double soundMs) {
    std::string error;
    if (!pictures().finish(error) || !game().start(virtualClock != 0, static_cast<std::uint64_t>(soundMs), error)) {
        reportFailure(error.c_str());
        return 0;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* morvaine_frame() { return game().frame(); }

// Each returns the milliseconds until the next tick is due, -1 with no timer
// on, -2 once the program has ended.
EMSCRIPTEN_KEEPALIVE int morvaine_key(int keyCode, int shift) {
    return game().keyDown(static_cast<std::uint16_t>(keyCode), static_cast<std::uint16_t>(shift));
}
EMSCRIPTEN_KEEPALIVE int morvaine_wake() { return game().wake(); }
EMSCRIPTEN_KEEPALIVE int morvaine_advance_to(double ms) { return game().advanceTo(static_cast<std::uint64_t>(ms)); }

EMSCRIPTEN_KEEPALIVE double morvaine_now() { return static_cast<double>(game().now()); }
EMSCRIPTEN_KEEPALIVE double morvaine_epoch() { return game().epoch(); }
EMSCRIPTEN_KEEPALIVE double morvaine_ticks() { return static_cast<double>(game().ticks()); }

}  // extern "C"
