// The game's one window: software drawn, its client area 789 x 474 pixels.
// The frame buffer the compositor paints is copied to the window surface,
// box by box; no GPU or GL stack is involved.
#pragma once

#include <SDL.h>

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

    // Copies the given boxes of the frame to the window.
    void present(const std::vector<std::uint32_t>& frame, const std::vector<Rect>& boxes);
    void presentAll(const std::vector<std::uint32_t>& frame);

    SDL_Window* sdl() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace morvaine
