// The game's one window: software drawn, its client area 789 x 474 pixels.
// The compositor paints straight into the window's own surface when its
// pixels are 32-bit RGB, else into a frame of its own that is copied over,
// and only the changed boxes are sent to the screen. No GPU or GL stack is
// involved.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/compositor.h"

namespace morvaine {

class GameWindow {
public:
    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Creates the window, not yet shown, centred, with its caption.
    bool create(std::string& error);
    // Meets the rules' cut of the window to its client rectangle by taking
    // the frame and title bar away.
    void cutToClient();
    void show();

    // Makes a compositor for the scene that paints for this window; again
    // after the window's surface has changed.
    std::unique_ptr<Compositor> compositorFor(Scene& scene);
    // Sends the given boxes of the compositor's frame to the screen.
    void present(const Compositor& compositor, const std::vector<Rect>& boxes);
    void presentAll(const Compositor& compositor) { present(compositor, {kClientRect}); }

    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    bool direct_ = false;  // the compositor paints into the window surface itself
};

}  // namespace morvaine
