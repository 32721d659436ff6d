// Helpers for the tests that drive the real game through a real window: a
// private X server (Xvfb), the game as a child process in a fresh folder,
// keys sent with xdotool, the window's pixels read with XGetImage, and the
// frames the compositor paints for the same states on the virtual clock.
//
// Everything a session starts is stopped when the session ends, also when a
// test fails or throws; the children are also killed if the test process
// itself dies.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/virtual_run.h"
#include "scene/scene.h"
#include "tests/support/built_program.h"

// Xlib's own types, declared here so that its macros (None, Bool, Status)
// stay out of the files that include GoogleTest after this one.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): the name is Xlib's

namespace morvaine::window_test {

using XDisplay = ::_XDisplay;
using XWindow = unsigned long;  // an X resource id

namespace fs = std::filesystem;
using test_support::builtProgramCommand;
using test_support::underEmulator;
using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;
using std::chrono::milliseconds;

// Pixels as 0xFFRRGGBB, row by row, as the compositor paints them.
using Frame = std::vector<std::uint32_t>;

// The screen of the private X server.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 1024;

struct Screen {
    int width = kScreenWidth;
    int height = kScreenHeight;
    int depth = 24;  // bits of colour
};

// Generous bounds for things that only have to happen eventually; the
// sanitized build on a loaded machine starts slowly.
inline constexpr milliseconds kStartTimeout{60000};
inline constexpr milliseconds kEventually{30000};

// A child process. The destructor kills and reaps it if it still runs.
class Child {
public:
    struct Options {
        std::vector<std::string> argv;  // argv[0] is the program's path
        std::vector<std::string> env;   // NAME=value
        fs::path cwd;                   // empty: the test's own
        fs::path out;                   // standard output to this file; empty: /dev/null
        fs::path err;                   // standard error to this file; empty: /dev/null
        int passFd = -1;                // a descriptor the child keeps open
        std::size_t addressSpace = 0;   // bytes of address space it may map (RLIMIT_AS); 0: no limit
    };
    explicit Child(const Options& options);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    // Reaps the child if it has ended; true while it runs.
    bool running();
    // Waits until it ends; false if it still runs after the timeout.
    bool waitExit(milliseconds timeout);
    // SIGTERM, then SIGKILL if it is still there after the grace time.
    void stop(milliseconds grace);
    // The wait status and the moment the end was seen, once it has ended.
    std::optional<int> status() const { return status_; }
    TimePoint endSeen() const { return endSeen_; }
    // Exit code if it exited normally, else -1 (killed by a signal).
    int exitCode() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    TimePoint endSeen_{};
};

// A fresh folder under $TMPDIR, removed at the end unless the test failed
// or keep() was called (then its path is printed).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }
    void keep() { keep_ = true; }

private:
    fs::path path_;
    bool keep_ = false;
};

std::string readFile(const fs::path& path);
std::vector<unsigned char> readBytes(const fs::path& path);
// The environment of this process without the named variables (and without
// every variable whose name starts with one ending in '*').
std::vector<std::string> environmentWithout(const std::vector<std::string>& names);

// The environment the game runs in: this process's, without any display,
// runtime folder or SDL setting, and with the game's leak check told about
// the libraries' own leaks; the caller adds what the test wants.
std::vector<std::string> gameEnvironment();

// The sound file the game ships, and what its samples are.
struct WavSound {
    std::vector<unsigned char> file;  // the whole file
    std::vector<unsigned char> data;  // the bytes the game plays
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    unsigned char silence() const { return bitsPerSample == 8 ? 0x80 : 0x00; }
    milliseconds length() const;
};
WavSound shippedSound();

// A private X server and a game run on it, each test its own. The game runs
// from a copy of the built program in a folder of its own, so the sound can
// only come from the run folder the test prepares.
class Session {
public:
    explicit Session(const Screen& screen = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The game's current folder; audio/move.wav goes below it.
    const fs::path& runDir() const { return runDir_; }
    fs::path soundPath() const { return runDir_ / "audio" / "move.wav"; }
    // Where SDL's disk audio driver writes what the game plays.
    const fs::path& audioOut() const { return audioOut_; }
    void installSound();

    // Starts the game with these arguments and waits until its window is
    // mapped; extraEnv (NAME=value) is added to the game's environment.
    void startGame(const std::vector<std::string>& args = {}, const std::vector<std::string>& extraEnv = {});
    // The same for a game installed elsewhere, run where it is.
    void startInstalledGame(const fs::path& program, const std::vector<std::string>& args = {},
                            const std::vector<std::string>& extraEnv = {});
    // Runs a launcher (argv[0] its path) in this environment, which starts
    // the game, and waits until the game's window is mapped; game() is the
    // launcher then, which may end before the game.
    void launch(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    // The environment the game runs in on this session's display.
    std::vector<std::string> displayEnvironment() const;
    Child& game() { return *game_; }
    std::string gameErrors() const { return readFile(gameErr_); }
    XDisplay* x() const { return display_; }
    XWindow window() const { return window_; }
    const std::string& displayName() const { return displayName_; }

    // Makes the window this size with xdotool, as a window manager does, and
    // returns when the X server has done it.
    void resizeWindow(int width, int height);
    // Presses a key (an X keysym name) with xdotool and leaves it held; a
    // second press of a held key is what a keyboard's repeat sends.
    void keyDown(const std::string& keysym);
    void keyUp(const std::string& keysym);

    // Sends a key (an X keysym name: F1, Escape, Right) with xdotool to the
    // window, which has the keyboard focus; returns when xdotool has ended.
    void key(const std::string& keysym);
    // The same without waiting: the caller watches the window meanwhile.
    std::unique_ptr<Child> startKey(const std::string& keysym);

    // One XGetImage of the window, as 0xFFRRGGBB; nothing if the window has
    // gone or isn't viewable.
    std::optional<Frame> capture();
    // True once the X server has told that the game's window is unmapped or
    // destroyed; sets goneSeen().
    bool windowGone();
    TimePoint goneSeen() const { return goneSeen_; }

    // Ends the X server under the running game, as a crashed display server
    // would end; the test's own connection to it is closed first.
    void killServer();

    // Keeps the session's folder after the test, for a look at what failed.
    void keepFolder() { folder_.keep(); }
    const fs::path& folder() const { return dir_; }

private:
    void focus();
    // Waits until the game's window is mapped; fails when the game ends
    // before (or the launcher, when it ends with a status other than 0).
    void waitForWindow(bool launcher);

    // Declared first: removed last, after the processes have ended.
    TempFolder folder_;
    fs::path dir_, runDir_, binDir_, audioOut_, gameErr_;
    std::unique_ptr<Child> server_;
    std::string displayName_;
    XDisplay* display_ = nullptr;
    std::unique_ptr<Child> game_;
    XWindow window_ = 0;
    bool gone_ = false;
    TimePoint goneSeen_{};
};

// The frames the compositor paints for states of the game on the virtual
// clock; the pictures are decoded once per test process.
class GameModel {
public:
    // A fresh virtual run, loaded.
    static std::unique_ptr<VirtualRun> loadedRun();
    // The whole frame for the run's present flags.
    static Frame paint(VirtualRun& run);
    // The power-on display, and the starting picture right after F1.
    static Frame powerOn();
    static Frame startingPicture();
};

// A frame the window may show, with its place in the order of the frames:
// a frame seen later must not be lower in any coordinate than one seen before.
struct Expected {
    std::string name;
    Frame frame;
    std::vector<int> order;
};

// What the window showed while watched.
struct WatchResult {
    std::vector<std::string> seen;  // names of the settled frames, repeats dropped
    std::string error;              // empty when every frame was expected, in order
    bool sawAll(const std::vector<std::string>& names) const;
    bool saw(const std::string& name) const;
};

// Captures the window again and again. A frame counts once two successive
// captures agree (a capture taken during a redraw is never counted). Each
// such frame must be one of the expected ones and come in their order.
// Stops when done(seen) holds, on the first unexpected frame, when the game
// ends, or after the timeout. An unexpected frame is saved with the frame
// nearest to it in the session's folder, which is then kept.
WatchResult watch(Session& session, const std::vector<Expected>& expected,
                  const std::function<bool(const WatchResult&)>& done, milliseconds timeout);

// Captures until the window shows exactly this frame; whatever it showed
// before (nothing drawn yet) doesn't count. Returns why not, or "".
std::string waitForFrame(Session& session, const Expected& expected, milliseconds timeout = kEventually);

// Captures until the window, of width x height pixels, shows the frame with
// each of its pixels as a scale x scale block from the top-left corner, as
// far as either reaches, on a screen of that depth. Returns why not, or "".
std::string waitForBlocks(Session& session, const Frame& frame, int scale, int depth, int width, int height,
                          milliseconds timeout = kEventually);

// Watches until the named frame has been seen.
WatchResult watchUntil(Session& session, const std::vector<Expected>& expected, const std::string& name,
                       milliseconds timeout = kEventually);

// What the disk audio driver wrote: nothing, or exactly the given samples
// with only silence before and after them.
bool noSoundWritten(const fs::path& audioOut);
std::string checkSoundWritten(const fs::path& audioOut, const WavSound& sound);
// Waits until the disk audio driver has written something: a sound plays.
bool waitForSoundToStart(Session& session);
// The same, waiting until the file holds the sound: the audio device may
// still be writing it out after the game has gone on.
std::string waitForSoundWritten(const fs::path& audioOut, const WavSound& sound, milliseconds timeout = kEventually);

}  // namespace morvaine::window_test
