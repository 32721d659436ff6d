// What the page calls: the compiled-in picture files for the browser to
// decode, the start, key-downs, timer wake-ups, the rules' key roles and the
// test's virtual clock.
// Every call but morvaine_key returns at once; morvaine_key may be suspended
// while a sound plays, and the page calls nothing else meanwhile.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/key_roles.h"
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

// The rules' key roles (game/key_roles.h), for the page's keys and drawn
// controls: the role of a key code (-1 for a key that does nothing), and by
// role its key code and the name the controls ask for.
EMSCRIPTEN_KEEPALIVE int morvaine_key_role(int keyCode) {
    if (keyCode < 0 || keyCode > 0xFFFF) return -1;
    const std::optional<morvaine::KeyRole> role = morvaine::keyRole(static_cast<std::uint16_t>(keyCode));
    return role ? static_cast<int>(*role) : -1;
}
EMSCRIPTEN_KEEPALIVE int morvaine_key_role_count() { return static_cast<int>(morvaine::kKeyRoles.size()); }
EMSCRIPTEN_KEEPALIVE int morvaine_key_role_code(int role) {
    return role >= 0 && role < morvaine_key_role_count() ? morvaine::kKeyRoles[static_cast<std::size_t>(role)].keyCode
                                                         : 0;
}
// A constant string that ends in a null.
EMSCRIPTEN_KEEPALIVE const char* morvaine_key_role_name(int role) {
    return role >= 0 && role < morvaine_key_role_count()
               ? morvaine::kKeyRoles[static_cast<std::size_t>(role)].roleName.data()
               : "";
}

EMSCRIPTEN_KEEPALIVE double morvaine_now() { return static_cast<double>(game().now()); }
EMSCRIPTEN_KEEPALIVE double morvaine_epoch() { return game().epoch(); }
EMSCRIPTEN_KEEPALIVE double morvaine_ticks() { return static_cast<double>(game().ticks()); }

}  // extern "C"
