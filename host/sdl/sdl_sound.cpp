#include "host/sdl/sdl_sound.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "host/runtime/sound_file.h"
#include "host/sdl/quiet_stderr.h"

namespace morvaine {

namespace {

struct WavFree {
    void operator()(Uint8* b) const { SDL_FreeWAV(b); }
};

// Shared with SDL's audio thread, which pulls the samples; it lives until
// the device is closed.
struct Playback {
    std::unique_ptr<Uint8, WavFree> samples;
    const Uint8* data = nullptr;
    Uint32 length = 0;
    Uint32 offset = 0;
    Uint8 silence = 0;
    bool allDelivered = false;  // the last sample has gone to the device
    std::chrono::steady_clock::time_point started{};
    bool startedSet = false;
    std::mutex mutex;
    std::condition_variable changed;
};

void feed(void* user, Uint8* stream, int len) {
    auto* p = static_cast<Playback*>(user);
    std::lock_guard lock(p->mutex);
    if (!p->startedSet) {
        p->started = std::chrono::steady_clock::now();
        p->startedSet = true;
    }
    const auto want = static_cast<Uint32>(len);
    const Uint32 n = std::min(want, p->length - p->offset);
    if (n > 0) SDL_memcpy(stream, p->data + p->offset, n);
    if (n < want) SDL_memset(stream + n, p->silence, want - n);
    p->offset += n;
    if (p->offset == p->length) p->allDelivered = true;
    p->changed.notify_all();
}

}  // namespace

SdlSound::~SdlSound() {
    finishClosing();
    if (audioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::playAndWait(std::string_view path) {
    const auto file = readSoundFile(path, besideDir_);
    if (!file) return;
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &raw, &length)) return;
    auto playback = std::make_unique<Playback>();
    playback->samples.reset(raw);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frameBytes <= 0 || length < static_cast<Uint32>(frameBytes) || spec.freq <= 0) return;
    finishClosing();
    std::optional<QuietStderr> quiet(std::in_place);  // until the device is open
    if (!audioUp_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        audioUp_ = true;
    }

    playback->data = raw;
    playback->length = length - length % static_cast<Uint32>(frameBytes);
    spec.samples = 256;  // a short buffer: the end of the sound is known to within 12 ms
    spec.callback = feed;
    spec.userdata = playback.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &spec, &have, 0);
    quiet.reset();
    if (device == 0) return;
    playback->silence = have.silence;

    // The sound has played when the device has taken its last sample and
    // the sound's own length has passed since the device started.
    const auto soundLength = std::chrono::microseconds(
        static_cast<long long>(playback->length / static_cast<Uint32>(frameBytes)) * 1000000 / spec.freq);
    const auto bufferLength = std::chrono::microseconds(static_cast<long long>(have.samples) * 1000000 / have.freq);
    SDL_PauseAudioDevice(device, 0);
    {
        std::unique_lock lock(playback->mutex);
        // A device that stops asking for samples must not hang the game.
        const auto giveUp = std::chrono::steady_clock::now() + soundLength + 4 * bufferLength + std::chrono::seconds(1);
        playback->changed.wait_until(lock, giveUp, [&] { return playback->allDelivered; });
        if (playback->startedSet) {
            const auto end = playback->started + soundLength;
            lock.unlock();
            std::this_thread::sleep_until(std::min(end, giveUp));
        }
    }
    // SDL lets a closing device drain for two buffers and then joins its
    // thread: done beside the game, so that the call returns at the end of
    // the sound.
    closing_ = std::thread([device, done = std::move(playback)] { SDL_CloseAudioDevice(device); });
}

void SdlSound::finishClosing() {
    if (closing_.joinable()) closing_.join();
}

}  // namespace morvaine
