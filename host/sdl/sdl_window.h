// The game's one window: software drawn, its client area 789 x 474 pixels
// times a whole scale factor. At scale 1 the compositor paints straight into
// the window's own surface when its pixels are 32-bit RGB, else into a frame
// of its own that is copied over; scaled, each pixel of that frame is copied
// as a square block (nearest neighbour). Only the changed boxes are sent to
// the screen. No GPU or GL stack is involved.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/shell/window_fit.h"
#include "scene/compositor.h"

namespace morvaine {

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // The screen the window opens on, and its work area.
    static ScreenAreas screenAreas();
    // Creates the window, not yet shown, with its caption, at the plan's
    // scale and place. Fails when it can't be made or drawn in at this
    // screen's colour depth (8 bits).
    bool create(const WindowPlan& plan, std::string& error);
    // Meets the rules' cut of the window to its client rectangle by taking
    // the frame and title bar away.
    void cutToClient();
    // Shows it at the plan's place.
    void show();

    // Where a compositor paints for this window: straight into its surface
    // when it can, else (none) into a frame of its own that present copies
    // over; again after the window's surface has changed. False, with a
    // message, when the window has no surface to draw in.
    bool frameTarget(std::optional<FrameView>& target, std::string& error);
    // Whether the window's size has changed since the last frameTarget (SDL
    // has queued its size change, maybe while a sound played): its surface
    // is then no longer the one painted in, and SDL refuses to show it
    // ("Window surface is invalid") until the frame is made anew.
    bool surfaceChanged() const { return surfaceChanged_; }
    // Sends the given boxes of the compositor's frame to the screen; false,
    // with a message, when that fails.
    bool present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& error);
    bool presentAll(const Compositor& compositor, std::string& error) {
        return present(compositor, {kClientRect}, error);
    }

    SDL_Window* sdl() const { return window_; }

private:
    SDL_Surface* surface(std::string& error);
    // Copies the boxes, scaled, into 32-bit pixels: the window's surface or
    // the scaled frame.
    void scaleInto(const Compositor& compositor, const std::vector<Rect>& boxes, std::uint32_t* pixels,
                   int pitchPixels) const;

    SDL_Window* window_ = nullptr;
    int scale_ = 1;
    WindowPlace place_;
    static int watch(void* self, SDL_Event* event);

    bool watching_ = false;
    bool surfaceChanged_ = false;
    bool direct_ = false;                // the compositor paints into the window surface itself
    std::vector<std::uint32_t> scaled_;  // the scaled frame, when it is copied by SDL
};

}  // namespace morvaine
