// What the page calls: the compiled-in picture files for the browser to
// decode, the start, key-downs, timer wake-ups and the core's check of the
// sound's bytes. Every call but morvaine_key returns at once; morvaine_key
// may be suspended while a sound plays, and the page calls nothing else
// meanwhile.
#include "host/web/exports.h"

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/runtime/wav_check.h"
#include "host/web/browser_pictures.h"

namespace {

morvaine::BrowserPictures& pictures() {
    static morvaine::BrowserPictures instance(morvaine::pageGame().pictures());
    return instance;
}

// The sound file's bytes while the core checks them.
std::vector<unsigned char>& soundBytes() {
    static std::vector<unsigned char> bytes;
    return bytes;
}

EM_JS(void, reportFailure, (const char* message), { Module.morvainePage.fail(UTF8ToString(message)); });

}  // namespace

namespace morvaine {

WebGame& pageGame() {
    static WebGame instance;
    return instance;
}

int startPage(bool virtualClock, std::uint64_t soundMs) {
    std::string error;
    if (!pictures().finish(error) || !pageGame().start(virtualClock, soundMs, error)) {
        reportFailure(error.c_str());
        return 0;
    }
    return 1;
}

}  // namespace morvaine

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
EMSCRIPTEN_KEEPALIVE int morvaine_start() { return morvaine::startPage(false, 0); }

EMSCRIPTEN_KEEPALIVE const std::uint32_t* morvaine_frame() { return morvaine::pageGame().frame(); }

// Each returns the milliseconds until the next tick is due, -1 with no timer
// on, -2 once the program has ended.
EMSCRIPTEN_KEEPALIVE int morvaine_key(int keyCode, int shift) {
    return morvaine::pageGame().keyDown(static_cast<std::uint16_t>(keyCode), static_cast<std::uint16_t>(shift));
}
EMSCRIPTEN_KEEPALIVE int morvaine_wake() { return morvaine::pageGame().wake(); }

// The sound: the page writes the fetched file into the buffer of size
// bytes (size 0 frees it), then the core checks it as the desktop's does
// and cuts it to what may be played: the bytes to play, 0 when refused.
EMSCRIPTEN_KEEPALIVE unsigned char* morvaine_sound_buffer(int size) {
    std::vector<unsigned char>& bytes = soundBytes();
    bytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
    if (bytes.empty()) bytes.shrink_to_fit();
    return bytes.empty() ? nullptr : bytes.data();
}
EMSCRIPTEN_KEEPALIVE int morvaine_check_sound() {
    std::vector<unsigned char>& bytes = soundBytes();
    if (!morvaine::checkWav(bytes)) return 0;
    morvaine::cutToLongestSound(bytes);
    return static_cast<int>(bytes.size());
}

}  // extern "C"
