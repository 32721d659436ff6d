// The desktop game: the shared main (host/shell/desktop_main.h) on SDL,
// its words on standard output and error.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl/sdl_game.h"
#include "host/sdl/version.h"
#include "host/shell/desktop_main.h"

namespace {

class StandardStreams final : public morvaine::Terminal {
public:
    bool out(const std::string& text, std::string& why) override {
        if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
        why = std::string("can't write to standard output: ") + std::strerror(errno);
        return false;
    }
    void error(const std::string& text) override { std::fputs(text.c_str(), stderr); }
};

}  // namespace

int main(int argc, char** argv) {
    StandardStreams terminal;
    const int status =
        morvaine::desktopMain(std::vector<std::string>(argv + (argc > 0), argv + argc),
                              {MORVAINE_VERSION, terminal, [] { return std::make_unique<morvaine::SdlGame>(); }});
    if (morvaine::SdlSound::deviceLeftBehind()) {
        // A sound device hangs: SDL's end would wait for it, and so would
        // the flushing of every open stream at exit (SDL's disk driver
        // writes through one). Only the game's own are flushed.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    SDL_Quit();
    return status;
}
