// What it costs to send the game's redraws to a real window at scale 1, 2
// and 3: SdlWindow::present for the boxes of a porter step, of ClearScreen
// (F1 from the power-on display) and for the whole frame, each call timed
// from the copy (scaled by whole blocks where the scale is above 1) to the
// X server's acknowledgement. Needs a display large enough for the window
// at scale 3 (2367 x 1422), such as Xvfb -screen 0 3840x2160x24.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/keys.h"
#include "host/runtime/virtual_run.h"
#include "host/sdl/sdl_window.h"
#include "scene/decoding/picture_decoder.h"

namespace {

using morvaine::Rect;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "scale_bench: %s\n", what.c_str());
    std::exit(1);
}

const morvaine::ScenePictures& pictures() {
    static const auto decoded = [] {
        auto p = std::make_unique<morvaine::ScenePictures>();
        std::string error;
        if (!morvaine::decodeScenePictures(*p, error)) fail(error);
        return p;
    }();
    return *decoded;
}

enum Redraw { kPorterStep, kClearScreen, kFull };

void BM_Present(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const auto redraw = static_cast<Redraw>(state.range(1));
    morvaine::SdlWindow window;
    std::string error;
    if (!window.create(morvaine::planWindow(scale, morvaine::SdlWindow::screenAreas()), error)) fail(error);
    window.cutToClient();
    morvaine::VirtualRun run(pictures());
    run.load();
    std::optional<morvaine::FrameView> target;
    if (!window.frameTarget(target, error)) fail(error);
    auto compositor = target ? std::make_unique<morvaine::Compositor>(run.scene(), *target)
                             : std::make_unique<morvaine::Compositor>(run.scene());
    compositor->paintAll();
    run.scene().clearDirty();
    window.show();
    if (!window.presentAll(*compositor, error)) fail(error);

    std::vector<Rect> boxes{morvaine::kClientRect};
    run.key(morvaine::kKeyF1);
    if (redraw == kClearScreen) boxes = compositor->update();
    if (redraw == kPorterStep) {
        run.advanceBy(10);
        compositor->update();
        run.key(morvaine::kKeyRight);
        boxes = compositor->update();
    }
    long long pixels = 0;
    for (const Rect& r : boxes) pixels += static_cast<long long>(r.w) * r.h;
    for (auto _ : state)
        if (!window.present(*compositor, boxes, error)) fail(error);
    state.counters["boxes"] = static_cast<double>(boxes.size());
    state.counters["window_pixels"] = static_cast<double>(pixels) * scale * scale;
}

}  // namespace

BENCHMARK(BM_Present)
    ->ArgNames({"scale", "redraw"})
    ->ArgsProduct({{1, 2, 3}, {kPorterStep, kClearScreen, kFull}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("no display: ") + SDL_GetError());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
