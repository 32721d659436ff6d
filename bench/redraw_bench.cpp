// The compositor's cost for the game's partial redraws against a full one,
// with the real decoded pictures, on a virtual clock:
//   ClearScreen  update() right after F1 from the power-on display: the
//                boxes of the 55 sprites ClearScreen hides
//   PorterStep   update() right after the first Right press in play: the
//                porter's old and new boxes
//   Full/...     paintAll() of the same scenes
// Each timed call runs on a frame buffer that has been painted once already,
// as in the game, and only the call itself is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/keys.h"
#include "host/runtime/virtual_run.h"
#include "scene/compositor.h"
#include "scene/decoding/picture_decoder.h"

namespace {

using morvaine::Compositor;
using morvaine::VirtualRun;

const morvaine::ScenePictures& pictures() {
    static const auto decoded = [] {
        auto p = std::make_unique<morvaine::ScenePictures>();
        std::string error;
        if (!morvaine::decodeScenePictures(*p, error)) {
            std::fprintf(stderr, "redraw_bench: %s\n", error.c_str());
            std::exit(1);
        }
        return p;
    }();
    return *decoded;
}

// The game after its load notice, the whole frame painted, nothing marked.
struct Shown {
    VirtualRun run{pictures()};
    Compositor compositor{run.scene()};
    Shown() {
        run.load();
        compositor.paintAll();
        run.scene().clearDirty();
    }
};

template <typename Prepare>
void timeUpdate(benchmark::State& state, Prepare prepare) {
    std::size_t boxes = 0;
    long long area = 0;
    for (auto _ : state) {
        Shown shown;
        prepare(shown);
        boxes = shown.run.scene().dirty().size();
        area = 0;
        for (const morvaine::Rect& r : shown.run.scene().dirty()) area += static_cast<long long>(r.w) * r.h;
        const auto start = std::chrono::steady_clock::now();
        const auto painted = shown.compositor.update();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(painted.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["pixels"] = static_cast<double>(area);
}

void pressF1(Shown& s) { s.run.key(morvaine::kKeyF1); }
void firstStep(Shown& s) {
    pressF1(s);
    s.run.advanceBy(10);
    s.compositor.update();
    s.run.key(morvaine::kKeyRight);
}

void BM_ClearScreen(benchmark::State& state) { timeUpdate(state, pressF1); }
void BM_PorterStep(benchmark::State& state) { timeUpdate(state, firstStep); }

template <typename Prepare>
void timeFull(benchmark::State& state, Prepare prepare) {
    Shown shown;
    prepare(shown);
    shown.compositor.update();
    for (auto _ : state) {
        shown.compositor.paintAll();
        benchmark::DoNotOptimize(shown.compositor.frame().data());
        benchmark::ClobberMemory();
    }
    state.counters["boxes"] = 1;
    state.counters["pixels"] = static_cast<double>(morvaine::kClientWidth) * morvaine::kClientHeight;
}

void BM_Full_PowerOn(benchmark::State& state) {
    timeFull(state, [](Shown&) {});
}
void BM_Full_Play(benchmark::State& state) { timeFull(state, pressF1); }

}  // namespace

// Each timed update needs a freshly prepared scene, which costs far more than
// the update itself: a fixed count of them keeps the run short.
constexpr int kUpdates = 3000;
BENCHMARK(BM_ClearScreen)->Name("ClearScreen")->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PorterStep)->Name("PorterStep")->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Full_PowerOn)->Name("Full/PowerOn")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Full_Play)->Name("Full/Play")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
