// The tests' own libretro frontend: loads a built core, runs its frames
// with scripted pad buttons and keyboard keys, and keeps what the core
// handed back: the frame, the audio of each frame, its environment calls
// and log lines.
#pragma once

#include <libretro.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvaine {

class LoadedCore {
public:
    struct Options {
        bool takesXrgb8888 = true;  // false: a frontend that refuses it
        bool canDupe = true;
        bool logInterface = true;
    };

    // Loads the library at path (MORVAINE_LIBRETRO_CORE); one for a process.
    static LoadedCore& instance();

    // retro_init and retro_load_game with no content; false when refused.
    bool start(const Options& options);
    void stop();

    // One frame with these RetroPad buttons held (bits by RETRO_DEVICE_ID_JOYPAD_*).
    void runFrame(std::uint16_t padHeld = 0);
    // A frontend key to the core's keyboard callback, as a frontend sends it.
    void key(bool down, unsigned retroKey, std::uint16_t modifiers = 0);

    // The frame shown now as 0xFFRRGGBB, and whether the last frame was a dupe.
    const std::vector<std::uint32_t>& frame() const { return frame_; }
    bool lastWasDupe() const { return lastDupe_; }
    // The last frame's audio (stereo pairs), every pair handed over since start.
    const std::vector<std::int16_t>& lastAudio() const { return lastAudio_; }
    std::size_t audioFrames() const { return audioFrames_; }
    bool shutdownAsked() const { return shutdown_; }
    const std::vector<std::string>& logs() const { return logs_; }
    // The log's flag changes ("1601 show Fish1(1)"), one a line.
    std::string flagChanges() const;
    void clearFlagChanges();
    bool keyboardCallbackSet() const { return keyboard_ != nullptr; }
    const std::vector<retro_input_descriptor>& descriptors() const { return descriptors_; }
    const std::vector<std::string>& descriptorNames() const { return descriptorNames_; }
    unsigned pixelFormat() const { return format_; }

    std::vector<unsigned char> save();
    bool load(const std::vector<unsigned char>& state);

    // The entry points, for calls out of the usual order.
    struct Api {
        void (*init)();
        void (*deinit)();
        void (*run)();
        bool (*loadGame)(const retro_game_info*);
        void (*unloadGame)();
        std::size_t (*serializeSize)();
        bool (*serialize)(void*, std::size_t);
        bool (*unserialize)(const void*, std::size_t);
        void (*getSystemInfo)(retro_system_info*);
        void (*getAvInfo)(retro_system_av_info*);
        void (*setEnvironment)(retro_environment_t);
        void (*setVideo)(retro_video_refresh_t);
        void (*setAudioBatch)(retro_audio_sample_batch_t);
        void (*setInputPoll)(retro_input_poll_t);
        void (*setInputState)(retro_input_state_t);
        void (*reset)();
    };
    const Api& api() const { return api_; }
    // Sets the callbacks alone, with no init or load.
    void connect(const Options& options);

private:
    explicit LoadedCore(const std::string& path);
    static bool RETRO_CALLCONV environment(unsigned cmd, void* data);
    static void RETRO_CALLCONV video(const void* data, unsigned width, unsigned height, std::size_t pitch);
    static std::size_t RETRO_CALLCONV audioBatch(const std::int16_t* data, std::size_t frames);
    static void RETRO_CALLCONV inputPoll() {}
    static std::int16_t RETRO_CALLCONV inputState(unsigned port, unsigned device, unsigned index, unsigned id);
    static void RETRO_CALLCONV log(retro_log_level level, const char* fmt, ...);

    Api api_{};
    Options options_;
    std::vector<std::uint32_t> frame_;
    bool lastDupe_ = false;
    std::vector<std::int16_t> lastAudio_;
    std::size_t audioFrames_ = 0;
    bool shutdown_ = false;
    std::vector<std::string> logs_;
    retro_keyboard_event_t keyboard_ = nullptr;
    std::vector<retro_input_descriptor> descriptors_;
    std::vector<std::string> descriptorNames_;
    unsigned format_ = RETRO_PIXEL_FORMAT_0RGB1555;
    std::uint16_t padHeld_ = 0;
};

}  // namespace morvaine
