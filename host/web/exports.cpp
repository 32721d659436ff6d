// What the page calls: the console's size and its drawn controls, the
// compiled-in background for the browser to decode, the decoded pictures'
// block to keep and to take back, the start, key-downs, timer wake-ups, the
// rules' key roles, the bounds of the sound's fetch and the core's check of
// the sound's bytes. Every call but morvaine_key returns at
// once; morvaine_key may be suspended while a sound plays, and the page calls
// nothing else meanwhile.
#include "host/web/exports.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/key_roles.h"
#include "host/runtime/wav_layout.h"
#include "host/web/sound_fetch.h"
#include "scene/console_face.h"
#include "scene/decoding/embedded_files.h"
#include "scene/keyed_table.h"
#include "scene/sizes.h"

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

// What a press on each drawn control of the console's face does.
struct ControlRole {
    morvaine::FaceControl id;
    morvaine::KeyRole role;
};
// clang-format off
constexpr auto kControlRoles = std::to_array<ControlRole>({
    {morvaine::FaceControl::GameA, morvaine::KeyRole::GameA},
    {morvaine::FaceControl::GameB, morvaine::KeyRole::GameB},
    {morvaine::FaceControl::Left,  morvaine::KeyRole::Left},
    {morvaine::FaceControl::Right, morvaine::KeyRole::Right},
});
// clang-format on
static_assert(morvaine::keyedInOrder<morvaine::FaceControl>(kControlRoles), "one row a control, in the enum's order");

// Each control's box as the page reads it: x, y, width, height.
constexpr auto kControlBoxes = [] {
    std::array<std::array<int, 4>, kControlRoles.size()> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const morvaine::Rect r = morvaine::controlBox(kControlRoles[i].id);
        boxes[i] = {r.x, r.y, r.w, r.h};
    }
    return boxes;
}();

bool isControl(int control) { return control >= 0 && control < static_cast<int>(kControlRoles.size()); }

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

// The size of the console's picture, the canvas the page draws the frame
// in.
EMSCRIPTEN_KEEPALIVE int morvaine_client_width() { return morvaine::kClientWidth; }
EMSCRIPTEN_KEEPALIVE int morvaine_client_height() { return morvaine::kClientHeight; }

// The controls drawn on the console's face (scene/console_face.h) that a
// press works as a key: their count, and by control its box in the picture's
// pixels (x, y, width, height; nullptr for no control), the name printed on
// it (a constant string that ends in a null) and the key code of its role.
EMSCRIPTEN_KEEPALIVE int morvaine_control_count() { return static_cast<int>(kControlRoles.size()); }
EMSCRIPTEN_KEEPALIVE const int* morvaine_control_box(int control) {
    return isControl(control) ? kControlBoxes[static_cast<std::size_t>(control)].data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE const char* morvaine_control_name(int control) {
    return isControl(control) ? morvaine::kFaceControls[static_cast<std::size_t>(control)].name.data() : "";
}
EMSCRIPTEN_KEEPALIVE int morvaine_control_key(int control) {
    return isControl(control) ? morvaine::keyRoleInfo(kControlRoles[static_cast<std::size_t>(control)].role).keyCode
                              : 0;
}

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

// The rules' key roles (game/key_roles.h), for the page's keys: the role of
// a key code (-1 for a key that does nothing).
EMSCRIPTEN_KEEPALIVE int morvaine_key_role(int keyCode) {
    if (keyCode < 0 || keyCode > 0xFFFF) return -1;
    const std::optional<morvaine::KeyRole> role = morvaine::keyRole(static_cast<std::uint16_t>(keyCode));
    return role ? static_cast<int>(*role) : -1;
}

// The bounds of the fetch of the sound file (host/web/sound_fetch.h).
EMSCRIPTEN_KEEPALIVE int morvaine_sound_fetch_silence_ms() {
    return static_cast<int>(morvaine::kSoundFetchSilence.count());
}
EMSCRIPTEN_KEEPALIVE int morvaine_sound_fetch_whole_ms() {
    return static_cast<int>(morvaine::kSoundFetchWhole.count());
}
EMSCRIPTEN_KEEPALIVE int morvaine_sound_fetch_largest() { return static_cast<int>(morvaine::kSoundFetchLargest); }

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
