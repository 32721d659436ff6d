/*
 * Opens the built core as a shared library, looks up its entry points by name and hands it
 * callbacks that answer its requests and record what it sends. A session runs connect, init and
 * load, then frames, then unload and deinit; start and stop wrap the two ends. During a frame the
 * core calls back into the static functions, which reach the object through one shared pointer.
 * Pixels, audio, log lines and requests stay in its fields for the tests to read until the next
 * connect wipes them.
 */
#include "loaded_core.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "scene/sizes.h"

namespace morvaine {

namespace {

// libretro callbacks carry no user pointer, so they find the object here. It is null until the
// first connect, which must therefore come before any call that can reach a callback.
LoadedCore* current = nullptr;

void* symbol(void* library, const char* name) {
#ifdef _WIN32
    void* p = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
    void* p = dlsym(library, name);
#endif
    if (!p) throw std::runtime_error(std::string("the core has no ") + name);
    return p;
}

// F is deduced from the field, so the cast takes the field's declared signature. Nothing checks it
// against the library: a wrong declaration in Api still compiles.
template <typename F>
void take(void* library, F& f, const char* name) {
    f = reinterpret_cast<F>(symbol(library, name));
}

}  // namespace

LoadedCore& LoadedCore::instance() {
    // The variable is read only when the object is built. If that throws, the static stays unbuilt
    // and the next call tries again.
    static LoadedCore core([] {
        const char* path = std::getenv("MORVAINE_LIBRETRO_CORE");
        if (!path) throw std::runtime_error("MORVAINE_LIBRETRO_CORE names no core");
        return std::string(path);
    }());
    return core;
}

LoadedCore::LoadedCore(const std::string& path) {
#ifdef _WIN32
    void* library = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a test; RTLD_LOCAL
    // keeps the core's symbols from serving libraries loaded later.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (!library) throw std::runtime_error("the core " + path + " does not load");
    take(library, api_.init, "retro_init");
    take(library, api_.deinit, "retro_deinit");
    take(library, api_.run, "retro_run");
    take(library, api_.loadGame, "retro_load_game");
    take(library, api_.unloadGame, "retro_unload_game");
    take(library, api_.serializeSize, "retro_serialize_size");
    take(library, api_.serialize, "retro_serialize");
    take(library, api_.unserialize, "retro_unserialize");
    take(library, api_.getSystemInfo, "retro_get_system_info");
    take(library, api_.getAvInfo, "retro_get_system_av_info");
    take(library, api_.setEnvironment, "retro_set_environment");
    take(library, api_.setVideo, "retro_set_video_refresh");
    take(library, api_.setAudioBatch, "retro_set_audio_sample_batch");
    take(library, api_.setInputPoll, "retro_set_input_poll");
    take(library, api_.setInputState, "retro_set_input_state");
    take(library, api_.reset, "retro_reset");
}

void LoadedCore::connect(const Options& options) {
    // The fields are reset before the callbacks are set, because a core may call environment from
    // inside retro_set_environment; a later reset would wipe what it had just registered.
    current = this;
    options_ = options;
    frame_.assign(static_cast<std::size_t>(kClientWidth) * kClientHeight, 0);
    lastDupe_ = false;
    lastAudio_.clear();
    audioFrames_ = 0;
    shutdown_ = false;
    logs_.clear();
    keyboard_ = nullptr;
    descriptors_.clear();
    descriptorNames_.clear();
    // libretro's default format, in force until the core asks for another.
    format_ = RETRO_PIXEL_FORMAT_0RGB1555;
    padHeld_ = 0;
    api_.setEnvironment(environment);
    api_.setVideo(video);
    api_.setAudioBatch(audioBatch);
    api_.setInputPoll(inputPoll);
    api_.setInputState(inputState);
}

bool LoadedCore::start(const Options& options) {
    connect(options);
    api_.init();
    return api_.loadGame(nullptr);
}

void LoadedCore::stop() {
    api_.unloadGame();
    api_.deinit();
}

void LoadedCore::runFrame(std::uint16_t padHeld) {
    padHeld_ = padHeld;
    // Cleared before the run because audioBatch appends, so a core may send one frame's audio in
    // several batches.
    lastAudio_.clear();
    api_.run();
}

void LoadedCore::key(bool down, unsigned retroKey, std::uint16_t modifiers) {
    if (keyboard_) keyboard_(down, retroKey, 0, modifiers);
}

std::string LoadedCore::flagChanges() const {
    std::string out;
    for (const std::string& line : logs_) {
        // The prefix has 11 characters, so "[Morvaine] 1601 show Fish1(1)" is kept because
        // line[11] is '1', and "1601 show Fish1(1)" is added. Lines with no digit there are
        // skipped. No newline is added: each line brings its own.
        const std::string prefix = "[Morvaine] ";
        if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size() || line[prefix.size()] < '0' ||
            line[prefix.size()] > '9')
            continue;
        out += line.substr(prefix.size());
    }
    return out;
}

// Drops the whole log, other messages included.
void LoadedCore::clearFlagChanges() { logs_.clear(); }

std::vector<unsigned char> LoadedCore::save() {
    std::vector<unsigned char> state(api_.serializeSize());
    // An empty vector means the core refused to save.
    if (!api_.serialize(state.data(), state.size())) state.clear();
    return state;
}

bool LoadedCore::load(const std::vector<unsigned char>& state) { return api_.unserialize(state.data(), state.size()); }

bool LoadedCore::environment(unsigned cmd, void* data) {
    LoadedCore& c = *current;
    switch (cmd) {
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME: return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
        if (!c.options_.logInterface) return false;
        static_cast<retro_log_callback*>(data)->log = log;
        return true;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE: *static_cast<bool*>(data) = c.options_.canDupe; return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
        const unsigned format = *static_cast<const retro_pixel_format*>(data);
        // A refusal leaves format_ as it was, so video goes on decoding by the last format
        // accepted.
        if (format == RETRO_PIXEL_FORMAT_XRGB8888 && !c.options_.takesXrgb8888) return false;
        c.format_ = format;
        return true;
    }
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
        // The list ends at the entry whose description is null.
        for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description; ++d) {
            c.descriptors_.push_back(*d);
            c.descriptorNames_.emplace_back(d->description);
        }
        return true;
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        c.keyboard_ = static_cast<const retro_keyboard_callback*>(data)->callback;
        return true;
    // Only noted: frames still run if the test asks for them.
    case RETRO_ENVIRONMENT_SHUTDOWN: c.shutdown_ = true; return true;
    default: return false;
    }
}

void LoadedCore::video(const void* data, unsigned width, unsigned height, std::size_t pitch) {
    LoadedCore& c = *current;
    // Null data means the last frame is shown again, so frame_ keeps its pixels.
    c.lastDupe_ = data == nullptr;
    if (!data) return;
    if (width != kClientWidth || height != kClientHeight) throw std::runtime_error("a frame of another size");
    for (unsigned y = 0; y < height; ++y) {
        // pitch counts bytes and may exceed the visible width, so rows are stepped by it.
        const auto* row = static_cast<const unsigned char*>(data) + y * pitch;
        for (unsigned x = 0; x < width; ++x) {
            std::uint32_t p = 0;
            if (c.format_ == RETRO_PIXEL_FORMAT_XRGB8888) {
                std::memcpy(&p, row + 4 * x, 4);
                // The top byte is unused in XRGB8888; setting it makes frames comparable whatever
                // the core left there.
                p |= 0xFF000000u;
            } else {
                std::uint16_t q = 0;
                std::memcpy(&q, row + 2 * x, 2);
                // Each channel moves to the top of its byte and the low bits stay zero: 0xFFFF
                // becomes 0xFFF8FCF8.
                p = 0xFF000000u | (q & 0xF800u) << 8 | (q & 0x07E0u) << 5 | (q & 0x001Fu) << 3;
            }
            c.frame_[static_cast<std::size_t>(y) * width + x] = p;
        }
    }
}

std::size_t LoadedCore::audioBatch(const std::int16_t* data, std::size_t frames) {
    LoadedCore& c = *current;
    // A frame here is a left and right pair, hence two samples for each.
    c.lastAudio_.insert(c.lastAudio_.end(), data, data + 2 * frames);
    c.audioFrames_ += frames;
    return frames;
}

std::int16_t LoadedCore::inputState(unsigned port, unsigned device, unsigned index, unsigned id) {
    // The mask has 16 bits, so larger ids read as not pressed.
    if (port != 0 || device != RETRO_DEVICE_JOYPAD || index != 0 || id >= 16) return 0;
    return static_cast<std::int16_t>((current->padHeld_ >> id) & 1u);
}

void LoadedCore::log(retro_log_level, const char* fmt, ...) {
    char line[512];
    va_list args;
    va_start(args, fmt);
    // Longer messages are cut to 511 characters, losing their final newline.
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    current->logs_.emplace_back(line);
}

}  // namespace morvaine
