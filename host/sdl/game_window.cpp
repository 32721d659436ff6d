/*
 * Creates the window hidden, then gets composed pixels to the screen by one of two paths.
 * compositorFor picks the path from the surface's pixel format, size and pitch and keeps the
 * choice in direct_, which present relies on: it either copies the changed boxes over first or
 * finds them already in the surface. create has to succeed before the other steps.
 */
#include "host/sdl/game_window.h"

namespace morvaine {

GameWindow::~GameWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

bool GameWindow::create(std::string& error) {
    // Keep SDL from putting a GL or GPU renderer behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow("Morvaine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kClientWidth, kClientHeight,
                               SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void GameWindow::cutToClient() { SDL_SetWindowBordered(window_, SDL_FALSE); }

// Centres again, as the frame may have gone since create.
void GameWindow::show() {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
}

std::unique_ptr<Compositor> GameWindow::compositorFor(Scene& scene) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const Uint32 format = surface ? surface->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    // Without a surface the format is unknown, so the test ends before surface is read. The pitch
    // must divide by 4 because FrameView counts its stride in pixels: 3200 bytes make 800.
    direct_ = (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && surface->w >= kClientWidth &&
              surface->h >= kClientHeight && surface->pitch % 4 == 0;
    if (!direct_) return std::make_unique<Compositor>(scene);
    return std::make_unique<Compositor>(scene,
                                        FrameView{static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4});
}

void GameWindow::present(const Compositor& compositor, const std::vector<Rect>& boxes) {
    if (boxes.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const Rect& b : boxes) rects.push_back({b.x, b.y, b.w, b.h});
    if (!direct_) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        const std::vector<std::uint32_t>& frame = compositor.frame();
        // Wraps the compositor's pixels without copying them; the blits only read them, and
        // freeing the wrapper leaves them alone.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(frame.data()), kClientWidth, kClientHeight, 32,
            kClientWidth * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
        if (!surface || !source) {
            SDL_FreeSurface(source);
            return;
        }
        // A format with alpha blends by default; the pixels have to replace what is there.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        for (SDL_Rect& r : rects) {
            // SDL writes the clipped box back into the target, so a copy keeps rects intact for
            // the update below.
            SDL_Rect to = r;
            SDL_BlitSurface(source, &r, surface, &to);
        }
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace morvaine
