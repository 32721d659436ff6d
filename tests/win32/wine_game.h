// The Windows game, cross-built, run under Wine in a test's private X
// server (tests/window/window_fixture.h): the program copied into the
// session's folder and started through tests/support/wine-run.sh, a private
// PulseAudio server whose null sink plays in real time, the whole screen
// captured, and a close asked for as a window manager asks.
#pragma once

#include <string>
#include <vector>

#include "tests/support/wav_file.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {

// The Windows program of the build under test.
fs::path windowsGame();

// A PulseAudio server of the session's own, with one null sink; the
// environment that leads Wine's sound to it. Stopped with the object.
class PrivatePulse {
public:
    explicit PrivatePulse(const fs::path& folder);
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;
    std::string serverVariable() const { return "PULSE_SERVER=unix:" + socket_.string(); }
    // Stops the server where it stands (SIGSTOP), as a hung sound device
    // stops: it takes no more samples and answers nothing.
    void freeze();
    void thaw();

private:
    fs::path socket_;
    std::unique_ptr<Child> server_;
};

// Starts program (a Windows .exe) under Wine on the session's display, in
// the session's run folder, and waits for its window; extraEnv is added.
// With keptPrefix, in sessionPrefix(), where other Windows programs can be
// run beside it; else in a prefix of its own, thrown away after.
void startUnderWine(Session& session, const fs::path& program, const std::vector<std::string>& args = {},
                    const std::vector<std::string>& extraEnv = {}, bool keptPrefix = false);
// The same with a copy of the built game in a folder of its own.
void startWindowsGame(Session& session, const std::vector<std::string>& args = {},
                      const std::vector<std::string>& extraEnv = {}, bool keptPrefix = false);
fs::path sessionPrefix(Session& session);
// Ends the Windows session of sessionPrefix, as a log-off does: every
// window is asked (WM_QUERYENDSESSION) and told (WM_ENDSESSION). Returns
// once every program of the prefix has ended.
void endWindowsSession(Session& session);

// The whole screen, as 0xFFRRGGBB.
Frame captureScreen(Session& session);
// Where the game's window is on the screen, and its size.
struct Place {
    int x = 0, y = 0, w = 0, h = 0;
};
Place windowPlace(Session& session);
// Each pixel of a client-sized frame as a square block of scale x scale.
Frame scaled(const Frame& frame, int scale);

// Asks the window to close, as a window manager's close button does.
void askToClose(Session& session);

// A PNG of the replay tool (8-bit RGB, the client area's size) as a frame.
Frame readPng(const fs::path& path);

// A WAV of ms of 8-bit samples at 8 kHz, made for the test, under the
// format chunk header says (by default the one that plays them as they are).
std::vector<unsigned char> wavOfMs(int ms, const test_support::WavFormat& header = {1, 8000, 8});
void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes);

}  // namespace morvaine::window_test
