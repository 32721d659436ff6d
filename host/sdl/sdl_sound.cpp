#include "host/sdl/sdl_sound.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "host/runtime/sound_device.h"
#include "host/sdl/news_wait.h"
#include "host/sdl/quiet_stderr.h"
#include "host/sdl/sound_decode.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the game's end waits for the last device to close beyond four of
// its buffers (SDL drains it for two; 46 ms for the game's own sound). After
// an ending signal it doesn't wait.
constexpr auto kClosingAtTheEnd = 40ms;

std::atomic<bool> leftBehind{false};

}  // namespace

// Shared by the game's thread, the device's thread and SDL's audio thread,
// which pulls the samples; it lives until the device has closed.
struct SdlSound::Device {
    explicit Device(DecodedSound s) : sound(std::move(s)), wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Device() {
        if (wake >= 0) ::close(wake);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Tells the game's thread that something happened.
    void poke() const {
        const std::uint64_t one = 1;
        if (wake >= 0 && ::write(wake, &one, sizeof one) < 0) {
            // Full or closed: the game's thread has news waiting anyway.
        }
    }
    // The device's thread: open, play until told to stop, close.
    void run();
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        stopped.notify_all();
    }

    DecodedSound sound;
    const int wake;  // eventfd: progress, opened, failed, closed

    std::mutex mutex;  // guards what the audio callback shares
    Uint32 offset = 0;
    bool allDelivered = false;  // the last sample has gone to the device
    std::optional<Steady::time_point> started;
    bool stopping = false;
    std::condition_variable stopped;

    std::atomic<bool> opened{false}, failed{false}, closed{false};
    std::atomic<long long> bufferUs{0};  // the opened device's buffer
};

namespace {

void feed(void* user, Uint8* stream, int len) {
    auto* d = static_cast<SdlSound::Device*>(user);
    {
        std::lock_guard lock(d->mutex);
        if (!d->started) d->started = Steady::now();
        const auto want = static_cast<Uint32>(len);
        const Uint32 n = d->stopping ? 0 : std::min(want, d->sound.length - d->offset);
        if (n > 0) SDL_memcpy(stream, d->sound.samples.get() + d->offset, n);
        if (n < want) SDL_memset(stream + n, d->sound.spec.silence, want - n);
        d->offset += n;
        if (d->offset == d->sound.length) d->allDelivered = true;
    }
    d->poke();
}

}  // namespace

void SdlSound::Device::run() {
    SDL_AudioDeviceID device = 0;
    {
        QuietStderr quiet;  // ALSA talks when there is no sound card
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want = sound.spec;
            want.samples = 256;  // a short buffer: the end of the sound is known to within 12 ms
            want.callback = feed;
            want.userdata = this;
            SDL_AudioSpec have{};
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device != 0) {
                sound.spec.silence = have.silence;
                // SDL keeps the format asked for (no changes allowed) and
                // converts where the hardware differs.
                bufferUs = static_cast<long long>(want.samples) * 1000000 / want.freq;
            }
        }
    }
    if (device == 0) {
        failed = true;
        closed = true;
        poke();
        return;
    }
    opened = true;
    poke();
    SDL_PauseAudioDevice(device, 0);
    {
        std::unique_lock lock(mutex);
        stopped.wait(lock, [&] { return stopping; });
    }
    SDL_CloseAudioDevice(device);
    closed = true;
    poke();
}

bool SdlSound::deviceLeftBehind() { return leftBehind; }

SdlSound::~SdlSound() {
    if (last_ && !last_->closed) {
        const auto giveUp = signalled(signalFd_)
                                ? Steady::now()
                                : Steady::now() + kClosingAtTheEnd + 4 * std::chrono::microseconds(last_->bufferUs);
        while (!last_->closed && Steady::now() < giveUp) waitForNews(last_->wake, -1, giveUp);
        if (!last_->closed) leftBehind = true;
    }
    if (!leftBehind && SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::playAndWait(std::string_view path) {
    if (signalled(signalFd_)) return;
    // The last device closes beside the game after its sound; one that is
    // still closing after a while is stuck, and so is the sound.
    if (last_ && !last_->closed) {
        const auto giveUp = Steady::now() + kStalledDevice;
        while (!last_->closed && Steady::now() < giveUp)
            if (waitForNews(last_->wake, signalFd_, giveUp) == News::Signal) return;
        if (!last_->closed) {
            leftBehind = true;
            return;
        }
    }
    last_.reset();

    auto file = reader_.read(path, besideDir_, signalFd_, watchedFd_, onReadable_);
    if (!file) return;
    std::optional<DecodedSound> sound = decodeSound(std::move(*file));
    if (!sound) return;
    const auto duration = sound->duration;
    auto device = std::make_shared<Device>(std::move(*sound));
    if (device->wake < 0) return;
    // An SDL thread: SDL frees what it keeps for the thread when it ends.
    auto* held = new std::shared_ptr<Device>(device);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* p) {
            const std::unique_ptr<std::shared_ptr<Device>> d(static_cast<std::shared_ptr<Device>*>(p));
            (*d)->run();
            return 0;
        },
        "morvaine-sound", held);
    if (!thread) {
        delete held;
        return;
    }
    SDL_DetachThread(thread);
    last_ = device;

    // The sound has played when the device has taken its last sample and
    // the sound's own length has passed since the device started. A device
    // that goes quiet is given up; a slow one too, at the latest.
    const auto latest = Steady::now() + kOpeningDevice + duration + kStalledDevice;
    auto giveUp = Steady::now() + kOpeningDevice;
    for (;;) {
        std::optional<Steady::time_point> end;
        {
            std::lock_guard lock(device->mutex);
            if (device->allDelivered) end = *device->started + duration;
        }
        const auto now = Steady::now();
        if (device->failed || (end && now >= *end) || now >= giveUp) break;
        const News news =
            waitForNews(device->wake, signalFd_, end ? std::min(*end, giveUp) : giveUp, watchedFd_, onReadable_);
        if (news == News::Signal) break;
        if (news == News::Some && device->opened) giveUp = std::min(latest, Steady::now() + kStalledDevice);
    }
    device->stop();
}

}  // namespace morvaine
