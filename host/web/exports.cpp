// What the page calls: the compiled-in background for the browser to decode,
// the decoded pictures' block to keep and to take back, the start,
// key-downs, timer wake-ups, the rules' key roles and the core's check of
// the sound's bytes. Every call but morvaine_key returns at
// once; morvaine_key may be suspended while a sound plays, and the page calls
// nothing else meanwhile.
#include "host/web/exports.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/key_roles.h"
#include "host/runtime/wav_layout.h"
#include "scene/decoding/embedded_files.h"

namespace {

const morvaine::EmbeddedFile* backgroundFile() { return morvaine::embeddedPicture("background.jpg"); }

// The pictures' block on its way from the page, its words left unset until
// the page writes them (setting them first would cost as much as the copy
// on an engine that interprets the program), and on its way to the page.
struct KeptBlock {
    std::unique_ptr<std::uint32_t[]> words;
    std::size_t count = 0;
};
KeptBlock& keptBlock() {
    static KeptBlock block;
    return block;
}
std::vector<std::uint32_t>& madeBlock() {
    static std::vector<std::uint32_t> block;
    return block;
}

// The sound file's bytes while the core reads them, then the bytes to play.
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
    if (!pageGame().start(virtualClock, soundMs, error)) {
        reportFailure(error.c_str());
        return 0;
    }
    return 1;
}

}  // namespace morvaine

extern "C" {

// The background's JPEG bytes (none, 0, if it is missing), and where the
// page writes them decoded (nullptr for a wrong size): a JPEG decodes many
// times faster in the browser than in WebAssembly on an engine that
// interprets it, as WPE 2.38 does. The sprites' pictures are decoded by the
// program itself, as on the desktop.
EMSCRIPTEN_KEEPALIVE const unsigned char* morvaine_background_file() {
    return backgroundFile() ? backgroundFile()->data : nullptr;
}
EMSCRIPTEN_KEEPALIVE int morvaine_background_file_size() {
    return backgroundFile() ? static_cast<int>(backgroundFile()->size) : 0;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t* morvaine_background_buffer(int width, int height) {
    return morvaine::pageGame().backgroundBuffer(width, height);
}

// The decoded pictures kept between visits (page/picture_store.js), as one
// block (scene/picture_block.h). Before the start, the page writes a kept
// block of bytes into the buffer (nullptr for any size but the one this
// program's block has) and hands it in: 1 when the program takes it in
// place of decoding, 0 when it is refused. After the start, the page asks for the block of the scene's
// pictures (its size in bytes, the bytes at morvaine_picture_block) to keep
// it. morvaine_picture_block_free lets the block go.
EMSCRIPTEN_KEEPALIVE std::uint32_t* morvaine_picture_block_buffer(int bytes) {
    KeptBlock& block = keptBlock();
    const std::size_t words = morvaine::WebGame::pictureBlockWords();
    if (words == 0 || bytes <= 0 || static_cast<std::size_t>(bytes) != words * 4) return nullptr;
    block.count = words;
    // Not make_unique, which would set every word.
    block.words.reset(new std::uint32_t[block.count]);  // NOLINT(modernize-make-unique)
    return block.words.get();
}
EMSCRIPTEN_KEEPALIVE int morvaine_take_picture_block() {
    KeptBlock& block = keptBlock();
    const bool taken = block.words && morvaine::pageGame().takePictureBlock(block.words.get(), block.count);
    block = {};
    return taken ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int morvaine_make_picture_block() {
    madeBlock() = morvaine::pageGame().pictureBlock();
    return static_cast<int>(madeBlock().size() * 4);
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* morvaine_picture_block() { return madeBlock().data(); }
EMSCRIPTEN_KEEPALIVE void morvaine_picture_block_free() {
    madeBlock().clear();
    madeBlock().shrink_to_fit();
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

// The sound: the page writes the fetched file into the buffer of size
// bytes (size 0 frees it), then the core reads its layout as every host
// does and puts in its place the WAVE file of what may be played
// (host/runtime/wav_layout.h): its size, 0 when refused, and its bytes at
// morvaine_sound_bytes.
EMSCRIPTEN_KEEPALIVE unsigned char* morvaine_sound_buffer(int size) {
    std::vector<unsigned char>& bytes = soundBytes();
    bytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
    if (bytes.empty()) bytes.shrink_to_fit();
    return bytes.empty() ? nullptr : bytes.data();
}
EMSCRIPTEN_KEEPALIVE int morvaine_check_sound() {
    std::vector<unsigned char>& bytes = soundBytes();
    std::optional<morvaine::PlayableWav> playable = morvaine::playableWav(bytes);
    bytes = playable ? std::move(playable->file) : std::vector<unsigned char>{};
    return static_cast<int>(bytes.size());
}
EMSCRIPTEN_KEEPALIVE const unsigned char* morvaine_sound_bytes() { return soundBytes().data(); }

}  // extern "C"
