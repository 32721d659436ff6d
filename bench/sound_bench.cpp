// How long the game's "play a sound and wait" takes against the sound's own
// length: SdlSound::playAndWait on audio/move.wav from the current folder,
// on whatever audio driver SDL picks (the benchmark sets SDL_AUDIODRIVER).
//   Sound/FirstCall  a new SdlSound each time, so the call also starts
//                    SDL's audio, as the game's first sound does (making
//                    and ending the SdlSound are not timed)
//   Sound/LaterCall  one SdlSound whose audio is already up, the calls
//                    kGap apart, as two sounds of the game are (F1, then
//                    Esc after some play)
// The counters: wav_ms, the length the WAV's checked layout gives; over_ms, the
// call's time less that length.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/runtime/wav_layout.h"
#include "host/sdl/sdl_sound.h"

namespace {

constexpr const char* kRulesPath = "audio\\move.wav";
constexpr const char* kFile = "audio/move.wav";

// The length of the sound the game plays of a WAV, from its checked layout.
std::optional<double> wavSeconds(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<morvaine::WavLayout> layout = morvaine::readWavLayout(b);
    if (!layout) return std::nullopt;
    return std::chrono::duration<double>(layout->duration()).count();
}

// The audio driver SDL ends up with, or nothing when no device opens.
std::optional<std::string> audioDriver() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
    const char* name = SDL_GetCurrentAudioDriver();
    std::optional<std::string> driver;
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = [](void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<std::size_t>(len)); };
    SDL_AudioSpec have{};
    if (const SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0)) {
        SDL_CloseAudioDevice(d);
        driver = name ? name : "?";
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return driver;
}

bool ready(benchmark::State& state, double& wavMs) {
    const auto seconds = wavSeconds(kFile);
    if (!seconds) {
        state.SkipWithError("audio/move.wav is missing or not a WAV the game plays");
        return false;
    }
    const auto driver = audioDriver();
    if (!driver) {
        state.SkipWithError("no audio device");
        return false;
    }
    state.SetLabel(*driver);
    wavMs = *seconds * 1000.0;
    return true;
}

constexpr auto kGap = std::chrono::milliseconds(300);

template <typename Before, typename Call, typename After>
void timeCalls(benchmark::State& state, double wavMs, Before before, Call call, After after) {
    double overMs = 0;
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto end = std::chrono::steady_clock::now();
        after();
        const double took = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(took);
        overMs = took * 1000.0 - wavMs;
    }
    state.counters["wav_ms"] = wavMs;
    state.counters["over_ms"] = overMs;  // of the last call; one call per repetition
}

void BM_FirstCall(benchmark::State& state) {
    double wavMs = 0;
    if (!ready(state, wavMs)) return;
    std::unique_ptr<morvaine::SdlSound> sound;
    timeCalls(
        state, wavMs, [&] { sound = std::make_unique<morvaine::SdlSound>(""); },
        [&] { sound->playAndWait(kRulesPath); }, [&] { sound.reset(); });
}

void BM_LaterCall(benchmark::State& state) {
    double wavMs = 0;
    if (!ready(state, wavMs)) return;
    morvaine::SdlSound sound("");
    sound.playAndWait(kRulesPath);
    timeCalls(
        state, wavMs, [] { std::this_thread::sleep_for(kGap); }, [&] { sound.playAndWait(kRulesPath); }, [] {});
}

}  // namespace

BENCHMARK(BM_FirstCall)->Name("Sound/FirstCall")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterCall)->Name("Sound/LaterCall")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
