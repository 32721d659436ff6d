/*
 * Puts finished 32-bit frames on the screen through an SDL window surface. create() must succeed
 * before the other methods are called, since they work on the window it stores, and nothing is
 * seen until show(). Each present() wraps the caller's pixels in a short-lived surface and copies
 * the given boxes from it.
 */
#include "host/game_window.h"

namespace morvaine {

GameWindow::~GameWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

bool GameWindow::create(std::string& error) {
    // Keep SDL from putting a GL or GPU renderer behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("Morvaine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kClientWidth,
                               kClientHeight, SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void GameWindow::cutToClient() { SDL_SetWindowBordered(window_, SDL_FALSE); }

void GameWindow::show() {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
}

void GameWindow::present(const std::vector<std::uint32_t>& frame, const std::vector<Rect>& boxes) {
    if (boxes.empty()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // The surface borrows the frame's memory without copying it, so the frame must hold
    // kClientWidth x kClientHeight pixels. The const_cast only meets SDL's signature: the blits
    // read from this surface.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame.data()), kClientWidth, kClientHeight, 32,
        kClientWidth * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    // SDL blends a surface with an alpha channel by default, which would mix in the old picture
    // wherever alpha is below 255. This makes it a plain copy.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const Rect& b : boxes) {
        // The blit writes the clipped destination back into r, so the update list below takes its
        // rectangle from b.
        SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_BlitSurface(source, &r, surface, &r);
        rects.push_back({b.x, b.y, b.w, b.h});
    }
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void GameWindow::presentAll(const std::vector<std::uint32_t>& frame) { present(frame, {kClientRect}); }

}  // namespace morvaine
