// The benchmark's baseline: a bare SDL2 window of the game's size, made the
// way the game makes its own (created hidden, cut to borderless, then shown
// centred, software window surface, no GL), painted once, after which the
// loop only waits for events. It ends on a quit (SIGTERM or SIGINT) or Esc.
//
// With MORVAINE_MEASURE_OUT set, it writes at exit the same first line as
// the game's measuring build: "first-frame <CLOCK_MONOTONIC ns>", taken
// right after the first window update.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 789;
constexpr int kHeight = 474;

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int run(long long& firstFrameNs) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "baseline: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("Morvaine baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "baseline: SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        std::fprintf(stderr, "baseline: SDL_GetWindowSurface: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x9a, 0xa8, 0x8c));
    SDL_UpdateWindowSurface(window);
    firstFrameNs = monotonicNs();

    int status = 0;
    for (bool running = true; running;) {
        SDL_Event e;
        if (!SDL_WaitEvent(&e)) {
            std::fprintf(stderr, "baseline: SDL_WaitEvent: %s\n", SDL_GetError());
            status = 1;
            break;
        }
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
    }
    SDL_DestroyWindow(window);
    return status;
}

}  // namespace

int main(int, char**) {
    long long firstFrameNs = -1;
    const int status = run(firstFrameNs);
    SDL_Quit();
    if (const char* path = std::getenv("MORVAINE_MEASURE_OUT")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "first-frame %lld\n", firstFrameNs);
            std::fclose(f);
        }
    }
    return status;
}
