// Without a display the game doesn't fall back to drawing where nobody can
// see it: it says so in one line and ends with status 1.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

// Runs the game with no display in its environment, or with DISPLAY naming
// one where no X server is; `runtimeFolder` gives it an XDG_RUNTIME_DIR of
// its own, as a login session has. The line names the display tried.
void expectOneLineAndStatus1(bool runtimeFolder, const std::string& display = "") {
    TempFolder folder;
    fs::create_directories(folder.path() / "xdg");
    fs::permissions(folder.path() / "xdg", fs::perms::owner_all, fs::perm_options::replace);
    Child::Options o;
    o.argv = builtProgramCommand(MORVAINE_GAME);
    o.env = gameEnvironment();
    if (runtimeFolder) o.env.push_back("XDG_RUNTIME_DIR=" + (folder.path() / "xdg").string());
    if (!display.empty()) o.env.push_back("DISPLAY=" + display);
    o.cwd = folder.path();
    o.out = folder.path() / "game.out";
    o.err = folder.path() / "game.err";
    Child game(o);
    ASSERT_TRUE(game.waitExit(kEventually)) << "the game didn't end without a display";
    EXPECT_EQ(game.exitCode(), 1);
    const std::string err = readFile(o.err);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "standard error:\n" << err;
    EXPECT_TRUE(err.size() > 1 && err.back() == '\n') << "standard error:\n" << err;
    EXPECT_EQ(readFile(o.out), "");
    const std::string named = display.empty() ? "(DISPLAY is not set)" : "(DISPLAY=" + display + ")";
    EXPECT_TRUE(err.starts_with("morvaine: no display to open the window on " + named)) << err;
}

// A display number no X server on this machine has taken.
std::string freeDisplay() {
    for (int n = 67;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

TEST(NoDisplay, OneLineOnStandardErrorAndStatus1) { expectOneLineAndStatus1(true); }

// Where no runtime folder is set (a service, a container), SDL's Wayland
// probe makes libwayland complain; the game keeps that off standard error.
TEST(NoDisplay, OneLineOnStandardErrorAndStatus1WithoutRuntimeFolder) { expectOneLineAndStatus1(false); }

TEST(NoDisplay, TheLineNamesTheDisplayTried) { expectOneLineAndStatus1(true, freeDisplay()); }

}  // namespace
}  // namespace morvaine::window_test
