// The libretro entry points: the frontend's calls handed to one LibretroGame.
// Every call is safe in any order a frontend may make them: run before a
// game is loaded does nothing, a state that is not this core's is refused.
#include <libretro.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/libretro/libretro_game.h"
#include "host/libretro/version.h"
#include "scene/decoding/picture_decoder.h"

namespace morvaine {
namespace {

// What the frontend has handed over and what was settled with it. A callback is null until its
// setter runs, so each is tested before use. The three flags are set during retro_load_game().
struct Frontend {
    retro_environment_t environment = nullptr;
    retro_video_refresh_t video = nullptr;
    retro_audio_sample_batch_t audioBatch = nullptr;
    retro_input_poll_t inputPoll = nullptr;
    retro_input_state_t inputState = nullptr;
    retro_log_printf_t log = nullptr;
    bool canDupe = false;
    bool rgb565 = false;
    bool shutdownSent = false;
};

Frontend frontend;
// Decoded at the first start and kept over resets and unloading until retro_deinit().
std::unique_ptr<ScenePictures> pictures;
std::unique_ptr<LibretroGame> game;
// The whole frame in RGB565, kept between runs because sendFrame() converts only the changed boxes
// into it. Empty until the frontend refuses XRGB8888.
std::vector<std::uint16_t> frame565;

void say(retro_log_level level, const std::string& text) {
    if (frontend.log) frontend.log(level, "[Morvaine] %s\n", text.c_str());
}

// False both when no environment callback is set and when the frontend turns the command down, so
// callers need a single test.
bool ask(unsigned command, void* data) { return frontend.environment && frontend.environment(command, data); }

void RETRO_CALLCONV keyboardEvent(bool down, unsigned keycode, std::uint32_t /*character*/, std::uint16_t modifiers) {
    // A key event can arrive while no game is loaded; it is dropped.
    if (game) game->keyboardEvent(down, keycode, modifiers);
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops the highest byte: 0x00FF8040
// becomes 0xFC08.
std::uint16_t to565(std::uint32_t p) {
    return static_cast<std::uint16_t>(((p >> 8) & 0xF800u) | ((p >> 5) & 0x07E0u) | ((p >> 3) & 0x001Fu));
}

// Sends one picture in one of three forms: a null pointer for an unchanged frame when the frontend
// takes dupes, the game's own pixels as XRGB8888, or the converted copy. The caller has checked
// that the game and the video callback exist.
void sendFrame() {
    const std::vector<Rect>& changed = game->changed();
    // A dupe keeps the frame's pitch: RetroArch takes it for the frame it keeps.
    const std::size_t pitch = kClientWidth * (frontend.rgb565 ? sizeof(std::uint16_t) : sizeof(std::uint32_t));
    if (changed.empty() && frontend.canDupe) {
        frontend.video(nullptr, kClientWidth, kClientHeight, pitch);
        return;
    }
    const std::vector<std::uint32_t>& pixels = game->frame();
    if (!frontend.rgb565) {
        frontend.video(pixels.data(), kClientWidth, kClientHeight, pitch);
        return;
    }
    // Pixels outside the boxes keep what earlier runs put there, so changed() has to cover every
    // pixel that differs since the last frame sent. With no boxes the old copy goes out again.
    for (const Rect& box : changed)
        for (int y = box.y; y < box.bottom(); ++y)
            for (int x = box.x; x < box.right(); ++x) {
                const auto i = static_cast<std::size_t>(y) * kClientWidth + static_cast<std::size_t>(x);
                frame565[i] = to565(pixels[i]);
            }
    frontend.video(frame565.data(), kClientWidth, kClientHeight, pitch);
}

void describeInput() {
    // The descriptors hold bare pointers into these strings; being static, the strings outlive the
    // call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        n.reserve(kPadKeys.size());
        for (const PadKey& k : kPadKeys) n.push_back(buttonName(k.id));
        return n;
    }();
    std::vector<retro_input_descriptor> descriptors;
    // Names were filled in row order but are read by id, so each id in kPadKeys must equal its row
    // number. A key without a button gets no descriptor.
    for (const PadKey& k : kPadKeys)
        if (k.button != kNoButton)
            descriptors.push_back({0, RETRO_DEVICE_JOYPAD, 0, static_cast<unsigned>(k.button),
                                   names[static_cast<std::size_t>(k.id)].c_str()});
    // The frontend gets no count; the null description ends the list.
    descriptors.push_back({0, 0, 0, 0, nullptr});
    ask(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, descriptors.data());
    retro_keyboard_callback keyboard{keyboardEvent};
    ask(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK, &keyboard);
}

void choosePixelFormat() {
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    // XRGB8888 has the layout of the game's own pixels and needs no conversion, so it is asked for
    // first. The flag is set anew at each load.
    frontend.rgb565 = !ask(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
    if (!frontend.rgb565) return;
    format = RETRO_PIXEL_FORMAT_RGB565;
    ask(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format);
    // Full size from the start, since sendFrame() writes by pixel index and never resizes it.
    frame565.assign(static_cast<std::size_t>(kClientWidth) * kClientHeight, 0);
    say(RETRO_LOG_WARN, "the frontend refused XRGB8888; the frame is sent as RGB565");
}

// Puts a new game in place of the current one, for both load and reset. Pictures that fail to
// decode stop the start; a missing sound does not.
bool startGame() {
    if (!pictures) {
        // Decoded into a local first, so a failure leaves the global null and the next load tries
        // again.
        auto decoded = std::make_unique<ScenePictures>();
        std::string error;
        if (!decodeScenePictures(*decoded, error)) {
            say(RETRO_LOG_ERROR, "the pictures could not be decoded: " + error);
            return false;
        }
        pictures = std::move(decoded);
    }
    if (!moveSound()) say(RETRO_LOG_WARN, "the move sound does not pass the game's check; the game plays in silence");
    // Each change of a visible flag, at debug level, as the replay tool prints
    // it. The frontend may take its log interface back at any call.
    LibretroGame::FlagLog log = [](std::uint64_t ms, SetId set, int index, bool visible) {
        if (frontend.log)
            frontend.log(RETRO_LOG_DEBUG, "[Morvaine] %llu %s %s(%d)\n", static_cast<unsigned long long>(ms),
                         visible ? "show" : "hide", std::string(setName(set)).c_str(), index);
    };
    game = std::make_unique<LibretroGame>(*pictures, moveSound(), std::move(log));
    // A new game must be able to ask for the shutdown again when it ends.
    frontend.shutdownSent = false;
    return true;
}

}  // namespace
}  // namespace morvaine

using namespace morvaine;

RETRO_API unsigned retro_api_version() { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t cb) {
    // Stored before anything else, because ask() calls through it.
    frontend.environment = cb;
    // Lets the frontend start the core without a content file; retro_load_game() ignores its
    // argument to match.
    bool noGame = true;
    ask(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &noGame);
    // A frontend may set the environment again; a log kept is kept.
    retro_log_callback log{};
    if (ask(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) && log.log) frontend.log = log.log;
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) { frontend.video = cb; }
// Sound goes out in one batch a run, so the single-sample callback is not kept.
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) { frontend.audioBatch = cb; }
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) { frontend.inputPoll = cb; }
RETRO_API void retro_set_input_state(retro_input_state_t cb) { frontend.inputState = cb; }
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_init() {}
RETRO_API void retro_deinit() {
    // The game was made from the pictures, so it goes before them.
    game.reset();
    pictures.reset();
}

RETRO_API void retro_get_system_info(retro_system_info* info) {
    std::memset(info, 0, sizeof *info);
    info->library_name = "Morvaine";
    info->library_version = kCoreVersion;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    std::memset(info, 0, sizeof *info);
    // The largest size equals the base size because every frame is sent at the same size; the last
    // value is the aspect ratio.
    info->geometry = {kClientWidth, kClientHeight, kClientWidth, kClientHeight,
                      static_cast<float>(kClientWidth) / static_cast<float>(kClientHeight)};
    // These two rates must agree with kSamplesPerFrame: 48000 Hz at 60 frames a second is 800
    // samples a frame.
    info->timing = {kFramesPerSecond, kSampleRate};
}

RETRO_API bool retro_load_game(const retro_game_info*) {
    choosePixelFormat();
    bool dupe = false;
    // Needs both the call to succeed and the answer to be true; a frontend that doesn't know the
    // question counts as a no.
    frontend.canDupe = ask(RETRO_ENVIRONMENT_GET_CAN_DUPE, &dupe) && dupe;
    describeInput();
    return startGame();
}
RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) { return false; }
RETRO_API void retro_unload_game() { game.reset(); }
RETRO_API void retro_reset() {
    // Without this test a reset with nothing loaded would start a game.
    if (game) startGame();
}

// One frame: the buttons are read, the game moves on, then its picture and its sound are sent. The
// order matters, as the picture and the sound are those runFrame() has just made.
RETRO_API void retro_run() {
    if (!game || !frontend.video) return;
    if (frontend.inputPoll) frontend.inputPoll();
    // One bit for each pad key, at the place its id gives: id 2 sets the value 4. Eight bits leave
    // room for ids 0 to 7.
    std::uint8_t pad = 0;
    if (frontend.inputState)
        for (const PadKey& k : kPadKeys)
            if (k.button != kNoButton &&
                frontend.inputState(0, RETRO_DEVICE_JOYPAD, 0, static_cast<unsigned>(k.button)))
                pad = static_cast<std::uint8_t>(pad | 1u << static_cast<unsigned>(k.id));
    game->runFrame(pad);
    sendFrame();
    // The count is in stereo pairs, so audio() must hold twice as many 16-bit values.
    if (frontend.audioBatch) frontend.audioBatch(game->audio().data(), kSamplesPerFrame);
    // The frontend may call again before it closes the core, so the flag keeps the request to one.
    if (game->over() && !frontend.shutdownSent) {
        frontend.shutdownSent = true;
        ask(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    }
}

RETRO_API size_t retro_serialize_size() { return savedGameSize(); }
RETRO_API bool retro_serialize(void* data, size_t size) {
    // A buffer larger than needed is accepted; only the first savedGameSize() bytes are handed on
    // for writing.
    if (!game || !data || size < savedGameSize()) return false;
    writeSavedGame(game->save(), {static_cast<unsigned char*>(data), savedGameSize()});
    return true;
}
RETRO_API bool retro_unserialize(const void* data, size_t size) {
    if (!game || !data) return false;
    const std::optional<SavedGame> saved =
        readSavedGame({static_cast<const unsigned char*>(data), size}, game->soundFrames(), game->soundMs());
    // The state is read in full before the game is touched, so a refused one leaves the running
    // game as it was.
    if (!saved) {
        say(RETRO_LOG_WARN, "a save state that is not this core's was refused");
        return false;
    }
    game->restore(*saved);
    // The restored game may not be over yet, so its end must be able to send the request again.
    frontend.shutdownSent = false;
    return true;
}

RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region() { return RETRO_REGION_NTSC; }
// No memory block is offered to the frontend: the pointer is null and the size below is 0 for any
// id.
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API size_t retro_get_memory_size(unsigned) { return 0; }
