#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <string_view>

#include "host/sdl/x11_visual.h"

namespace morvaine {

namespace {

bool is32BitRgb(const SDL_Surface* s) {
    return (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888) &&
           s->pitch % 4 == 0;
}

}  // namespace

SdlWindow::~SdlWindow() {
    if (watching_) SDL_DelEventWatch(&SdlWindow::watch, this);
    if (window_) SDL_DestroyWindow(window_);
}

// The first screen, and its work area where the desktop names one (SDL
// reads _NET_WORKAREA on X11).
ScreenAreas SdlWindow::screenAreas() {
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(0, &r) != 0) return {{0, 0, kClientWidth, kClientHeight}, {}};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = r;
    return {{r.x, r.y, r.w, r.h}, {usable.x, usable.y, usable.w, usable.h}};
}

bool SdlWindow::create(const WindowPlan& plan, std::string& error) {
    scale_ = plan.scale;
    place_ = plan.place;
    // Keep SDL from putting a GL or GPU renderer behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const auto make = [&] {
        window_ = SDL_CreateWindow("Morvaine", place_.x, place_.y, kClientWidth * scale_, kClientHeight * scale_,
                                   SDL_WINDOW_HIDDEN);
        if (!window_) error = SDL_GetError();
        return window_ != nullptr;
    };
    if (!make()) return false;
    SDL_AddEventWatch(&SdlWindow::watch, this);
    watching_ = true;
    if (surface(error)) return true;
    // A deep-colour screen offers a visual SDL can draw in beside its own;
    // an 8-bit palette screen has none, and gets one line rather than an
    // empty window.
    const std::optional<std::string> visual = trueColourVisual(window_);
    if (!visual) return false;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual->c_str());
    return make() && surface(error) != nullptr;
}

void SdlWindow::cutToClient() { SDL_SetWindowBordered(window_, SDL_FALSE); }

void SdlWindow::show() {
    SDL_SetWindowPosition(window_, place_.x, place_.y);
    SDL_ShowWindow(window_);
}

SDL_Surface* SdlWindow::surface(std::string& error) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (s) return s;
    // SDL_OutOfMemory's words: the pixels of the surface could not be had.
    if (std::string_view(SDL_GetError()) == "Out of memory")
        error = "out of memory";
    else
        error = std::string("can't draw in a window on this screen (") + SDL_GetError() +
                "); the game draws on screens of 16-bit colour or more";
    return nullptr;
}

// SDL calls it as each event is queued, on the thread that reads the
// display, the game's own: also while a handler waits for a sound.
int SdlWindow::watch(void* self, SDL_Event* event) {
    auto* w = static_cast<SdlWindow*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED && w->window_ &&
        event->window.windowID == SDL_GetWindowID(w->window_))
        w->surfaceChanged_ = true;
    return 1;
}

bool SdlWindow::frameTarget(std::optional<FrameView>& target, std::string& error) {
    SDL_Surface* s = surface(error);
    if (!s) return false;
    surfaceChanged_ = false;
    direct_ = scale_ == 1 && is32BitRgb(s) && s->w >= kClientWidth && s->h >= kClientHeight;
    target.reset();
    if (direct_) target = FrameView{static_cast<std::uint32_t*>(s->pixels), s->pitch / 4};
    return true;
}

void SdlWindow::scaleInto(const Compositor& compositor, const std::vector<Rect>& boxes, std::uint32_t* pixels,
                          int pitchPixels) const {
    const std::uint32_t* frame = compositor.frame().data();
    const auto n = static_cast<std::ptrdiff_t>(scale_);
    for (const Rect& b : boxes) {
        for (int y = b.y; y < b.y + b.h; ++y) {
            const std::uint32_t* from = frame + static_cast<std::ptrdiff_t>(y) * kClientWidth;
            std::uint32_t* first = pixels + y * n * pitchPixels;
            std::uint32_t* to = first + b.x * n;
            for (int x = b.x; x < b.x + b.w; ++x, to += n) std::fill_n(to, n, from[x]);
            // The other rows of the block are copies of the first.
            for (std::ptrdiff_t r = 1; r < n; ++r)
                std::copy_n(first + b.x * n, b.w * n, first + r * pitchPixels + b.x * n);
        }
    }
}

bool SdlWindow::present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error) {
    if (boxes.empty()) return true;
    SDL_Surface* s = surface(error);
    if (!s) return false;
    // A window made smaller than the picture (by a window manager) shows the
    // part that fits: a box sent beyond the surface is an error of the X
    // server's (BadValue) that ends the program, so each is cut to it.
    const SDL_Rect whole{0, 0, s->w, s->h};
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const Rect& b : boxes) {
        const SDL_Rect r{b.x * scale_, b.y * scale_, b.w * scale_, b.h * scale_};
        SDL_Rect cut{};
        if (SDL_IntersectRect(&r, &whole, &cut)) rects.push_back(cut);
    }
    if (!direct_) {
        // Smaller than the picture: SDL's copy below cuts the rest off.
        const bool fits = s->w >= kClientWidth * scale_ && s->h >= kClientHeight * scale_;
        if (scale_ > 1 && is32BitRgb(s) && fits) {
            if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
                error = std::string("can't draw in the window: ") + SDL_GetError();
                return false;
            }
            scaleInto(compositor, boxes, static_cast<std::uint32_t*>(s->pixels), s->pitch / 4);
            if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        } else {
            // Any other pixel format: SDL converts from a 32-bit frame.
            const int w = kClientWidth * scale_, h = kClientHeight * scale_;
            const std::uint32_t* pixels = compositor.frame().data();
            if (scale_ > 1) {
                scaled_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
                scaleInto(compositor, boxes, scaled_.data(), w);
                pixels = scaled_.data();
            }
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), w, h, 32,
                                                                     w * static_cast<int>(sizeof(std::uint32_t)),
                                                                     SDL_PIXELFORMAT_ARGB8888);
            if (!source) {
                error = std::string("can't draw in the window: ") + SDL_GetError();
                return false;
            }
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            bool copied = true;
            for (SDL_Rect& r : rects) {
                SDL_Rect to = r;
                copied = copied && SDL_BlitSurface(source, &r, s, &to) == 0;
            }
            if (!copied) error = std::string("can't draw in the window: ") + SDL_GetError();
            SDL_FreeSurface(source);
            if (!copied) return false;
        }
    }
    if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0) {
        error = std::string("can't show the game's picture in its window: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace morvaine
