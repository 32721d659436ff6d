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
#include "host/shell/sound_watchdog.h"

namespace morvaine {

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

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

    // What the watchdog (sound_watchdog.h) finds at a look.
    Look look();

    std::mutex mutex;  // guards what the audio callback shares
    Uint32 offset = 0;
    std::uint64_t takes = 0;    // the calls that took samples
    bool allDelivered = false;  // the last sample has gone to the device
    std::optional<Steady::time_point> started;
    bool stopping = false;
    std::condition_variable stopped;

    std::atomic<bool> opened{false}, failed{false}, closed{false};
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
        ++d->takes;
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
                // SDL keeps the format asked for (no changes allowed) and
                // converts where the hardware differs.
                sound.spec.silence = have.silence;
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

// The device has played once it has taken the last sample and the sound's
// own length has passed since it started; being opened and every take of
// samples are steps forward.
Look SdlSound::Device::look() {
    std::lock_guard lock(mutex);
    Look l;
    l.over = failed;
    l.progress = opened ? takes + 1 : 0;
    if (allDelivered) l.endsAt = *started + sound.duration;
    return l;
}

bool SdlSound::deviceLeftBehind() { return leftBehind; }

namespace {

SoundTime now() { return Steady::now(); }

}  // namespace

SdlSound::~SdlSound() {
    if (last_ && waitForClose(
                     kClosingAtTheEnd, now, [d = last_] { return d->closed.load(); },
                     [d = last_](SoundTime deadline) { return waitForNews(d->wake, -1, deadline) != News::Signal; }) !=
                     Closing::Closed)
        leftBehind = true;
    if (!leftBehind && SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::playAndWait(std::string_view path) {
    if (signalled(signalFd_)) return;
    const auto waitForNewsOf = [this](const std::shared_ptr<Device>& d) {
        return [this, d](SoundTime deadline) {
            return waitForNews(d->wake, signalFd_, deadline, watchedFd_, onReadable_) != News::Signal;
        };
    };
    // The last device closes beside the game after its sound; one that is
    // still closing after a while is stuck, and so is the sound.
    if (last_) {
        const Closing closing = waitForClose(
            kStalledDevice, now, [d = last_] { return d->closed.load(); }, waitForNewsOf(last_));
        if (closing == Closing::Stuck) leftBehind = true;
        if (closing != Closing::Closed) return;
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
    watch(
        Watchdog::forDevice(now(), duration), now, [&device] { return device->look(); }, waitForNewsOf(device));
    device->stop();
}

}  // namespace morvaine
