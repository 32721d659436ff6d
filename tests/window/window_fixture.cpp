/*
 * Runs programs as child processes on an Xvfb display and compares their window and their audio
 * output with expected data. A Session holds the temporary folder, the X server, the Xlib
 * connection and the game; its constructor brings the display up, and startGame() or launch() must
 * find the window before captures and the watch functions can use it. Captures become 0xAARRGGBB
 * frames, compared with pictures that GameModel paints from a virtual run. Set-up failures are
 * thrown through fail(), while the comparisons return a text that is empty on success.
 */
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "game/keys.h"
#include "host/runtime/wav_layout.h"
#include "scene/compositor.h"
#include "scene/decoding/picture_decoder.h"

namespace morvaine::window_test {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

void pause(milliseconds ms) { std::this_thread::sleep_for(ms); }

// The result points into the given strings, so they must outlive it and stay unchanged. The
// closing null pointer ends the list for execve.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Xlib's default handler ends the process on any error; a window that has
// just gone away is an ordinary event here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Keeps the end of a long text: 2500 bytes come back as "..." and the last 2000.
std::string tail(const std::string& text, std::size_t n = 2000) {
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

}  // namespace

// ---------------------------------------------------------------- Child --

Child::Child(const Options& o) {
    // Everything the child needs is copied and laid out before fork(). Between fork() and execve()
    // it must not allocate memory, because another thread may have held the allocator's lock at
    // the fork.
    std::vector<std::string> args = o.argv;
    std::vector<std::string> env = o.env;
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    const std::string cwd = o.cwd.string();
    const std::string out = o.out.empty() ? "/dev/null" : o.out.string();
    const std::string err = o.err.empty() ? "/dev/null" : o.err.string();
    const pid_t parent = ::getpid();

    pid_ = ::fork();
    if (pid_ < 0) fail(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        // Only async-signal-safe calls from here on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended before prctl() took effect, no death signal would ever come. The
        // parent's id, taken before the fork, then no longer matches and the child leaves by
        // itself.
        if (::getppid() != parent) ::_exit(126);
        // Clearing the close-on-exec flag lets this one descriptor survive execve(); a pipe made
        // with O_CLOEXEC would otherwise be closed there.
        if (o.passFd >= 0) ::fcntl(o.passFd, F_SETFD, 0);
        if (o.addressSpace > 0) {
            // The soft and the hard limit are the same, and both carry over into the program that
            // execve() starts.
            const rlimit limit{o.addressSpace, o.addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
        }
        // These files are opened before chdir(), so a relative output path counts from the
        // caller's folder and not from cwd.
        const int in = ::open("/dev/null", O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Status 126 marks a failed preparation; 127 below means that execve() itself returned.
        if (in < 0 || outFd < 0 || errFd < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
}

// running() first reaps a child that has already ended, so the kill doesn't go to a process id
// that the system may have given away again. The waitpid() after it leaves no zombie behind.
Child::~Child() {
    if (running()) {
        ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
}

// Asks without blocking and keeps the wait status the first time the child is found ended. A
// process can be reaped only once, so later calls must answer from status_. endSeen_ is when the
// end was noticed, not when it happened, so it is only as exact as the polling is frequent.
bool Child::running() {
    if (status_) return false;
    int st = 0;
    const pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        status_ = st;
        endSeen_ = SteadyClock::now();
        return false;
    }
    return true;
}

// The child is looked at before the clock, so one that has already ended gives true even with a
// timeout of zero.
bool Child::waitExit(milliseconds timeout) {
    const TimePoint deadline = SteadyClock::now() + timeout;
    while (running()) {
        if (SteadyClock::now() > deadline) return false;
        pause(milliseconds(1));
    }
    return true;
}

// Asks with SIGTERM and falls back to SIGKILL after the grace time. SIGKILL can't be caught, which
// is why the last wait has no timeout. Both ways record the status and endSeen_.
void Child::stop(milliseconds grace) {
    if (!running()) return;
    ::kill(pid_, SIGTERM);
    if (waitExit(grace)) return;
    ::kill(pid_, SIGKILL);
    int st = 0;
    if (::waitpid(pid_, &st, 0) == pid_) {
        status_ = st;
        endSeen_ = SteadyClock::now();
    }
}

// Reads only the stored status, so running(), waitExit() or stop() must have seen the end before.
// A result of -1 stands for a child not yet seen to end as well as for one that a signal ended;
// status_ tells the two apart.
int Child::exitCode() const {
    if (!status_ || !WIFEXITED(*status_)) return -1;
    return WEXITSTATUS(*status_);
}

// ------------------------------------------------------------- Files ---

TempFolder::TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp() replaces the X's in the string itself, so path_
    // can be taken from it only after the call.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/morvaine-window-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail(std::string("mkdtemp: ") + std::strerror(errno));
    path_ = pattern;
}

// Decides by the result as it stands now: a failure recorded after this destructor has run can't
// save the folder any more. Outside a running test info is null and only keep_ counts.
TempFolder::~TempFolder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const bool failed = info && info->result() && info->result()->Failed();
    if (keep_ || failed) {
        std::fprintf(stderr, "the test's files are kept in %s\n", path_.c_str());
        return;
    }
    // The overload with an error code doesn't throw for a file that can't be removed, which a
    // destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// A file that is missing or can't be opened gives an empty string, not an error. Callers that poll
// a log before its writer has created it rely on that.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<unsigned char> readBytes(const fs::path& path) {
    const std::string s = readFile(path);
    return std::vector<unsigned char>(s.begin(), s.end());
}

// A name ending in '*' drops every variable with that prefix: "SDL_*" drops SDL_VIDEODRIVER. Other
// names must match whole, and an empty list copies the full environment.
std::vector<std::string> environmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool dropped = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            if (!n.empty() && n.back() == '*') return name.starts_with(n.substr(0, n.size() - 1));
            return name == n;
        });
        if (!dropped) out.push_back(entry);
    }
    return out;
}

// Removes what ties a program to the desktop the tests run on: its display, session bus and SDL
// settings. displayEnvironment() then adds the session's own values.
std::vector<std::string> gameEnvironment() {
    std::vector<std::string> env = environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR",
                                                       "DBUS_SESSION_BUS_ADDRESS", "SDL_*", "LSAN_OPTIONS"});
    // SDL's D-Bus connection leaves memory behind in libdbus at exit; the
    // list of suppressions used stays off the game's standard error.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // Options the caller has set stay in front, joined with a colon: "verbosity=1" becomes
    // "verbosity=1:suppressions=...". The variable was dropped above so that it appears only once.
    env.push_back("LSAN_OPTIONS=" + std::string(lsan && *lsan ? std::string(lsan) + ":" : "") +
                  "suppressions=" MORVAINE_LSAN_SUPPRESSIONS ":print_suppressions=0");
    return env;
}

// ------------------------------------------------------------- Sound ---

milliseconds WavSound::length() const {
    // A block holds one sample of each channel. For example, 88200 bytes with blockAlign 2 are
    // 44100 frames, which at a rate of 22050 last 2000 ms. Fractions of a millisecond are cut off;
    // blockAlign and rate must not be zero.
    const auto frames = static_cast<long long>(data.size() / static_cast<std::size_t>(blockAlign));
    return milliseconds(frames * 1000 / rate);
}

WavSound shippedSound() {
    WavSound w;
    w.file = readBytes(MORVAINE_SOUND_FILE);
    const std::optional<WavLayout> layout = readWavLayout(w.file);
    if (!layout || layout->encoding != WavEncoding::Pcm)
        fail(std::string(MORVAINE_SOUND_FILE) + " is not a PCM WAVE file the game plays");
    w.channels = layout->channels;
    w.rate = static_cast<int>(layout->rate);
    w.blockAlign = layout->blockAlign;
    w.bitsPerSample = layout->bitsPerSample;
    // Only the samples go into data, without the header, because checkSoundWritten() searches the
    // raw output for exactly these bytes.
    const auto data = w.file.begin() + static_cast<std::ptrdiff_t>(layout->dataAt);
    w.data.assign(data, data + static_cast<std::ptrdiff_t>(layout->dataSize));
    return w;
}

// Checks before it looks at the clock, so there is at least one check, and the reason returned
// after the timeout is the latest one.
std::string waitForSoundWritten(const fs::path& audioOut, const WavSound& sound, milliseconds timeout) {
    const TimePoint deadline = SteadyClock::now() + timeout;
    for (;;) {
        std::string why = checkSoundWritten(audioOut, sound);
        if (why.empty() || SteadyClock::now() > deadline) return why;
        pause(milliseconds(10));
    }
}

// The first byte in the output counts as the start, even if it is silence, because
// noSoundWritten() looks only at the file's size.
bool waitForSoundToStart(Session& session) {
    const TimePoint deadline = SteadyClock::now() + kEventually;
    while (SteadyClock::now() < deadline) {
        if (!noSoundWritten(session.audioOut())) return true;
        pause(milliseconds(2));
    }
    return false;
}

// A missing file and an empty one both count as no sound. A file that holds nothing but silence
// doesn't.
bool noSoundWritten(const fs::path& audioOut) {
    std::error_code ec;
    return !fs::exists(audioOut, ec) || fs::file_size(audioOut, ec) == 0;
}

// Passes only if the samples stand in the output in one unbroken run with nothing but silence
// before and after. A gap, a changed sample or a sound cut short makes the search fail.
std::string checkSoundWritten(const fs::path& audioOut, const WavSound& sound) {
    if (!fs::exists(audioOut)) return "no audio was written (" + audioOut.string() + " is missing)";
    const std::vector<unsigned char> raw = readBytes(audioOut);
    const auto at = std::search(raw.begin(), raw.end(), sound.data.begin(), sound.data.end());
    std::ostringstream why;
    if (at == raw.end()) {
        // The number of bytes that aren't silence tells an output where nothing was played from
        // one where something else was.
        const auto loud = std::count_if(raw.begin(), raw.end(), [&](unsigned char c) { return c != sound.silence(); });
        why << "the audio output (" << raw.size() << " bytes, " << loud
            << " of them not silence) doesn't hold the sound's " << sound.data.size() << " bytes of samples";
        return why.str();
    }
    const auto quiet = [&](unsigned char c) { return c == sound.silence(); };
    const auto after = at + static_cast<std::ptrdiff_t>(sound.data.size());
    // The search stops at the first match, so a second playing of an audible sound is caught here
    // as other samples after it.
    if (!std::all_of(raw.begin(), at, quiet) || !std::all_of(after, raw.end(), quiet)) {
        why << "the audio output holds the sound, but also other samples around it (" << raw.size() << " bytes)";
        return why.str();
    }
    return "";
}

// ----------------------------------------------------------- Session ---

Session::Session(const Screen& screen) {
    dir_ = folder_.path();
    runDir_ = dir_ / "run";
    binDir_ = dir_ / "bin";
    audioOut_ = dir_ / "audio.raw";
    gameErr_ = dir_ / "game.err";
    fs::create_directories(runDir_);
    fs::create_directories(binDir_);
    fs::create_directories(dir_ / "xdg");
    // XDG_RUNTIME_DIR will point here, and the XDG standard asks for a folder that only its owner
    // can use.
    fs::permissions(dir_ / "xdg", fs::perms::owner_all, fs::perm_options::replace);

    int fds[2];
    // Close-on-exec keeps both ends out of other children; passFd opens the write end to the
    // server alone.
    if (::pipe2(fds, O_CLOEXEC) != 0) fail(std::string("pipe: ") + std::strerror(errno));
    Child::Options o;
    o.argv = {MORVAINE_XVFB,
              "-displayfd",
              std::to_string(fds[1]),
              "-screen",
              "0",
              std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" + std::to_string(screen.depth),
              "-nolisten",
              "tcp"};
    o.env = environmentWithout({});
    o.err = dir_ / "xvfb.err";
    o.passFd = fds[1];
    // The parent's copy of the write end is closed right after the start. While it stayed open,
    // read() below could not report end of file when the server ends.
    server_ = std::make_unique<Child>(o);
    ::close(fds[1]);

    // Xvfb writes the display number it took once it is ready.
    std::string number;
    const TimePoint deadline = SteadyClock::now() + kStartTimeout;
    // The number may arrive in pieces, so reading goes on until the newline: "99\n" gives the
    // display ":99".
    while (number.empty() || number.back() != '\n') {
        if (SteadyClock::now() > deadline || !server_->running()) {
            ::close(fds[0]);
            fail("Xvfb didn't start: " + tail(readFile(dir_ / "xvfb.err")));
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most 50 ms at a time, so that the loop keeps coming back to the deadline and to
        // the check that the server still runs.
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            number.append(buf, static_cast<std::size_t>(n));
        else if (n == 0)
            pause(milliseconds(10));
    }
    ::close(fds[0]);
    number.pop_back();
    displayName_ = ":" + number;

    static std::once_flag handler;
    // The handler holds for the whole process, so one installation serves all sessions. It must be
    // there before windows are queried, because one may vanish between being listed and being
    // asked about.
    std::call_once(handler, [] { XSetErrorHandler(ignoreXError); });
    while (!(display_ = XOpenDisplay(displayName_.c_str()))) {
        if (SteadyClock::now() > deadline) fail("can't connect to Xvfb on " + displayName_);
        pause(milliseconds(10));
    }
    // A desktop's window manager defines this atom; SDL states a window's
    // decorations in it only when it already exists.
    XInternAtom(display_, "_MOTIF_WM_HINTS", False);
    XSync(display_, False);
}

// The order matters: the game ends while its display still exists, and the Xlib connection is
// closed before the server goes, since Xlib by default ends the process when a connection breaks.
Session::~Session() {
    if (game_) game_->stop(milliseconds(5000));
    if (display_) XCloseDisplay(display_);
    if (server_) server_->stop(milliseconds(5000));
}

void Session::installSound() {
    fs::create_directories(runDir_ / "audio");
    fs::copy_file(MORVAINE_SOUND_FILE, soundPath(), fs::copy_options::overwrite_existing);
}

// The test's own connection is closed first, or Xlib would end the test process along with the
// server. With gone_ set, windowGone() and capture() answer without touching the null display_.
void Session::killServer() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    gone_ = true;
    goneSeen_ = SteadyClock::now();
    // SIGKILL instead of stop() gives the server no chance for an orderly shutdown, so its clients
    // simply lose the connection.
    if (server_) ::kill(server_->pid(), SIGKILL);
    if (server_) server_->waitExit(kEventually);
}

// SDL's disk driver writes the samples into audioOut_ instead of playing them, which is where the
// sound checks read them.
std::vector<std::string> Session::displayEnvironment() const {
    std::vector<std::string> env = gameEnvironment();
    env.push_back("DISPLAY=" + displayName_);
    env.push_back("XDG_RUNTIME_DIR=" + (dir_ / "xdg").string());
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=" + audioOut_.string());
    return env;
}

// The program is copied into the session's bin folder, so the test decides which files lie beside
// it. A copy left by an earlier start is replaced.
void Session::startGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    const fs::path program = binDir_ / "morvaine";
    fs::copy_file(MORVAINE_GAME, program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::replace);
    startInstalledGame(program, args, extraEnv);
}

// Returns only once the window is shown and focused; a game that ends before that, or takes too
// long, makes it throw with the end of the game's errors.
void Session::startInstalledGame(const fs::path& program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& extraEnv) {
    Child::Options o;
    o.argv = builtProgramCommand(program.string(), args);
    o.env = displayEnvironment();
    o.env.insert(o.env.end(), extraEnv.begin(), extraEnv.end());
    o.cwd = runDir_;
    o.out = dir_ / "game.out";
    o.err = gameErr_;
    game_ = std::make_unique<Child>(o);
    waitForWindow(false);
}

// Uses argv and env exactly as given, so env must itself name the session's display, for instance
// by starting from displayEnvironment(). game_ is then the launcher, whose end need not be the
// game's end.
void Session::launch(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    Child::Options o;
    o.argv = argv;
    o.env = env;
    o.cwd = runDir_;
    o.out = dir_ / "game.out";
    o.err = gameErr_;
    game_ = std::make_unique<Child>(o);
    waitForWindow(true);
}

void Session::waitForWindow(bool launcher) {
    const TimePoint deadline = SteadyClock::now() + kStartTimeout;
    const Window root = DefaultRootWindow(display_);
    while (window_ == 0) {
        // A game that has ended is a failure whatever its status. A launcher may end with 0 and
        // leave the game running, so only another status fails. running() must come before
        // exitCode(), because it is what stores the status.
        if (launcher ? !game_->running() && game_->exitCode() != 0 : !game_->running())
            fail(std::string(launcher ? "the launcher failed" : "the game ended") +
                 " before the window was shown: " + tail(gameErrors()));
        if (SteadyClock::now() > deadline) fail("the game's window wasn't shown in time");
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // Looks only at direct children of the root window. That is enough here, since no window
        // manager runs that would put the game's window inside a frame of its own.
        if (XQueryTree(display_, root, &rootOut, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && window_ == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes a{};
                // The title alone isn't enough: a window can be named before it is mapped, and
                // capture() needs it viewable.
                if (XFetchName(display_, children[i], &name) && name && std::string(name) == "Morvaine" &&
                    XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
                    window_ = children[i];
                if (name) XFree(name);
            }
            if (children) XFree(children);
        }
        if (window_ == 0) pause(milliseconds(5));
    }
    // Asks for the UnmapNotify and DestroyNotify events by which windowGone() learns of the end.
    XSelectInput(display_, window_, StructureNotifyMask);
    focus();
}

void Session::focus() {
    // No window manager: the keyboard focus goes where it is put.
    XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
    // The key comes from xdotool, which is another client. Without waiting here, it could reach
    // the server before the change of focus.
    XSync(display_, False);
}

// Returns without waiting, so that a test can act while the key is being handled. The caller must
// keep the result: destroying it kills an xdotool that still runs. No window is named to xdotool,
// so the key goes to the focused one.
std::unique_ptr<Child> Session::startKey(const std::string& keysym) {
    focus();
    Child::Options o;
    o.argv = {MORVAINE_XDOTOOL, "key", "--delay", "0", keysym};
    o.env = environmentWithout({"DISPLAY"});
    o.env.push_back("DISPLAY=" + displayName_);
    o.err = dir_ / "xdotool.err";
    return std::make_unique<Child>(o);
}

void Session::key(const std::string& keysym) {
    auto xdotool = startKey(keysym);
    if (!xdotool->waitExit(kEventually)) fail("xdotool key " + keysym + " didn't finish");
    if (xdotool->exitCode() != 0) fail("xdotool key " + keysym + " failed: " + readFile(dir_ / "xdotool.err"));
}

namespace {

// args must hold at least the subcommand, because the error texts use args[0].
void runXdotool(const std::string& display, const fs::path& err, const std::vector<std::string>& args) {
    Child::Options o;
    o.argv = {MORVAINE_XDOTOOL};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.env = environmentWithout({"DISPLAY"});
    o.env.push_back("DISPLAY=" + display);
    o.err = err;
    Child xdotool(o);
    const std::string what = "xdotool " + args[0];
    if (!xdotool.waitExit(kEventually)) fail(what + " didn't finish");
    if (xdotool.exitCode() != 0) fail(what + " failed: " + readFile(err));
}

}  // namespace

void Session::resizeWindow(int width, int height) {
    runXdotool(displayName_, dir_ / "xdotool.err",
               {"windowsize", std::to_string(window_), std::to_string(width), std::to_string(height)});
    XSync(display_, False);
}

// Also works before the game is started: without a window there is nothing to focus, and the key
// is held on the display itself. keyUp() has to release it.
void Session::keyDown(const std::string& keysym) {
    if (window_ != 0) focus();
    runXdotool(displayName_, dir_ / "xdotool.err", {"keydown", keysym});
}

void Session::keyUp(const std::string& keysym) {
    if (window_ != 0) focus();
    runXdotool(displayName_, dir_ / "xdotool.err", {"keyup", keysym});
}

// Gives nothing when the window is gone, isn't viewable or can't be read, so callers must ask
// windowGone() to tell an end from a passing failure. The frame has the window's current size but
// carries no width; the caller has to know it.
std::optional<Frame> Session::capture() {
    if (windowGone()) return std::nullopt;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, window_, &a) || a.map_state != IsViewable) return std::nullopt;
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    // Brings one colour channel to 8 bits by its mask. With mask 0xF800 the shift is 11 and there
    // are 5 bits, so a value of 16 becomes 16 * 255 / 31 = 131. Wider channels keep their top 8
    // bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
        if (mask == 0) return 0;
        const int shift = std::countr_zero(mask);
        const int bits = std::popcount(mask);
        const auto v = static_cast<std::uint32_t>((pixel & mask) >> shift);
        return bits >= 8 ? v >> (bits - 8) : v * 255u / ((1u << bits) - 1u);
    };
    Frame frame(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
    // Rows can be read as plain 32-bit words only if the image and this machine agree on size and
    // byte order; XGetPixel() handles every other layout, but with a call for each pixel.
    const bool direct =
        image->bits_per_pixel == 32 && image->byte_order == LSBFirst && std::endian::native == std::endian::little;
    for (int y = 0; y < a.height; ++y) {
        // Rows may be padded, so each one is found by bytes_per_line and not by the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = direct ? row[x] : XGetPixel(image, x, y);
            // Alpha is set to opaque because frames are compared as whole 32-bit values.
            frame[static_cast<std::size_t>(y * a.width + x)] = 0xFF000000u | channel(p, image->red_mask) << 16 |
                                                               channel(p, image->green_mask) << 8 |
                                                               channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return frame;
}

// Empties the event queue and drops events that don't concern the window's end. Once gone, a
// window stays gone, even if it is mapped again. gone_ is tested before XPending() because
// display_ is null after killServer().
bool Session::windowGone() {
    while (!gone_ && XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if ((e.type == UnmapNotify && e.xunmap.window == window_) ||
            (e.type == DestroyNotify && e.xdestroywindow.window == window_)) {
            gone_ = true;
            goneSeen_ = SteadyClock::now();
        }
    }
    return gone_;
}

// --------------------------------------------------------- GameModel ---

namespace {

// The pictures are decoded once and shared by all runs. If decoding throws, call_once doesn't
// count it as done and the next call tries again.
const ScenePictures& pictures() {
    static ScenePictures decoded;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        if (!decodeScenePictures(decoded, error)) fail("can't decode the scene's pictures: " + error);
    });
    return decoded;
}

}  // namespace

std::unique_ptr<VirtualRun> GameModel::loadedRun() {
    auto run = std::make_unique<VirtualRun>(pictures());
    run->load();
    return run;
}

Frame GameModel::paint(VirtualRun& run) {
    Compositor compositor(run.scene());
    compositor.paintAll();
    return compositor.frame();
}

Frame GameModel::powerOn() { return paint(*loadedRun()); }

// F1 is pressed at 0 ms of the virtual run and no advanceTo() follows, so no real time has to pass
// for this picture.
Frame GameModel::startingPicture() {
    auto run = loadedRun();
    run->keyAt(0, kKeyF1);
    return paint(*run);
}

// ------------------------------------------------------------- Watch ---

namespace {

void savePpm(const fs::path& path, const Frame& frame, int width) {
    const int height = width > 0 ? static_cast<int>(frame.size()) / width : 0;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const std::uint32_t p : frame) {
        // PPM takes red, green and blue as one byte each, so the alpha byte is left out:
        // 0xFF102030 is written as 10 20 30.
        const char rgb[3] = {static_cast<char>(p >> 16 & 0xFF), static_cast<char>(p >> 8 & 0xFF),
                             static_cast<char>(p & 0xFF)};
        out.write(rgb, 3);
    }
}

// How a captured frame differs from the nearest expected one.
std::string describeMismatch(Session& session, const Frame& got, const std::vector<Expected>& expected, int count) {
    std::ostringstream why;
    const fs::path saved = session.folder() / ("unexpected-" + std::to_string(count) + ".ppm");
    savePpm(saved, got, kClientWidth);
    why << "the window showed a frame that is none of the expected ones (saved as " << saved.string() << ")";
    // The loops below index the expected frames by the capture's pixels, so a capture of another
    // size must not get that far.
    if (got.size() != static_cast<std::size_t>(kClientWidth * kClientHeight)) {
        why << "; it has " << got.size() << " pixels, not " << kClientWidth << " x " << kClientHeight;
        return why.str();
    }
    // bestDiff starts above the highest possible count, so the first expected frame is taken in
    // any case. On a tie the earlier one stays.
    std::size_t best = 0, bestDiff = got.size() + 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::size_t diff = 0;
        for (std::size_t p = 0; p < got.size(); ++p) diff += got[p] != expected[i].frame[p];
        if (diff < bestDiff) bestDiff = diff, best = i;
    }
    if (expected.empty()) return why.str();
    const Frame& near = expected[best].frame;
    // The box starts inside out, so that the first differing pixel sets all four sides.
    int x0 = kClientWidth, y0 = kClientHeight, x1 = -1, y1 = -1;
    std::size_t first = got.size();
    for (std::size_t p = 0; p < got.size(); ++p) {
        if (got[p] == near[p]) continue;
        if (first == got.size()) first = p;
        // At a width of 789, pixel 1600 is at x 22, y 2.
        const int x = static_cast<int>(p) % kClientWidth, y = static_cast<int>(p) / kClientWidth;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    const fs::path nearPath = session.folder() / ("expected-" + std::to_string(count) + ".ppm");
    savePpm(nearPath, near, kClientWidth);
    char firstText[96];
    std::snprintf(firstText, sizeof firstText, "at (%d, %d): 0x%08X instead of 0x%08X",
                  static_cast<int>(first) % kClientWidth, static_cast<int>(first) / kClientWidth, got[first],
                  near[first]);
    why << "; nearest is \"" << expected[best].name << "\" (saved as " << nearPath.string() << "), " << bestDiff
        << " pixels differ within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1 << ", the first " << firstText;
    return why.str();
}

// Compares coordinate by coordinate, as far as both lists reach, and equal values pass. {1, 2} may
// follow {1, 1}, but {2, 0} may not, because its second coordinate went back.
bool notBelow(const std::vector<int>& later, const std::vector<int>& earlier) {
    for (std::size_t i = 0; i < later.size() && i < earlier.size(); ++i)
        if (later[i] < earlier[i]) return false;
    return true;
}

}  // namespace

bool WatchResult::saw(const std::string& name) const { return std::find(seen.begin(), seen.end(), name) != seen.end(); }

bool WatchResult::sawAll(const std::vector<std::string>& names) const {
    return std::all_of(names.begin(), names.end(), [&](const std::string& n) { return saw(n); });
}

// Records the expected frames as the window shows them, until done() is satisfied. An unexpected
// frame, one out of order or a lost window sets error. Running out of time does not, so the caller
// must still check what was seen.
WatchResult watch(Session& session, const std::vector<Expected>& expected,
                  const std::function<bool(const WatchResult&)>& done, milliseconds timeout) {
    WatchResult result;
    std::optional<Frame> previous, counted;
    std::vector<std::size_t> feasible;  // the expected frames the last counted one may be
    bool first = true;
    int mismatches = 0;
    const TimePoint deadline = SteadyClock::now() + timeout;
    while (!done(result) && SteadyClock::now() < deadline) {
        std::optional<Frame> now = session.capture();
        if (!now) {
            // A capture can fail while the window is still there; only a lost window or an ended
            // game stops the watch.
            if (session.windowGone() || !session.game().running()) {
                result.error = "the game's window went away; the game's errors: " + tail(session.gameErrors());
                return result;
            }
            pause(milliseconds(2));
            continue;
        }
        // A frame is judged only after two equal captures in a row, so that a half-drawn picture
        // caught once isn't taken for a wrong one. The price is that a frame shown too briefly for
        // two captures is missed. The frame judged last isn't judged again while it stays.
        if (previous && *previous == *now && !(counted && *counted == *now)) {
            std::vector<std::size_t> candidates;
            for (std::size_t i = 0; i < expected.size(); ++i)
                if (expected[i].frame == *now) candidates.push_back(i);
            if (candidates.empty()) {
                result.error = describeMismatch(session, *now, expected, ++mismatches);
                session.keepFolder();
                return result;
            }
            // Expected frames can look alike, so all that are still possible are carried along.
            // Say {0, 1} and {1, 0} look the same: both stay feasible after {0, 0}. If {2, 0}
            // comes next, it is accepted because it can follow {1, 0}, and it alone remains.
            std::vector<std::size_t> next;
            for (const std::size_t c : candidates)
                if (first || std::any_of(feasible.begin(), feasible.end(),
                                         [&](std::size_t f) { return notBelow(expected[c].order, expected[f].order); }))
                    next.push_back(c);
            // Look-alike frames are recorded under one joined name, such as "a | b". saw("a")
            // compares whole names and doesn't find that entry.
            std::string name;
            for (const std::size_t c : candidates) name += (name.empty() ? "" : " | ") + expected[c].name;
            if (next.empty()) {
                result.error = "the frame \"" + name + "\" came after \"" +
                               (result.seen.empty() ? "" : result.seen.back()) + "\", out of order";
                return result;
            }
            first = false;
            feasible = std::move(next);
            if (result.seen.empty() || result.seen.back() != name) result.seen.push_back(name);
            counted = *now;
        }
        previous = std::move(now);
    }
    return result;
}

// Unlike watch(), this passes over any other frame and is content with a single matching capture.
// Only after the timeout is the last capture compared in detail.
std::string waitForFrame(Session& session, const Expected& expected, milliseconds timeout) {
    const TimePoint deadline = SteadyClock::now() + timeout;
    std::optional<Frame> last;
    while (SteadyClock::now() < deadline) {
        std::optional<Frame> now = session.capture();
        if (now && *now == expected.frame) return "";
        if (now)
            last = std::move(now);
        else if (session.windowGone() || !session.game().running())
            return "the game's window went away; the game's errors: " + tail(session.gameErrors());
        pause(milliseconds(2));
    }
    if (!last) return "the window could not be captured";
    // The text returned names pictures saved in the folder, so the folder must outlast the
    // session.
    session.keepFolder();
    return "\"" + expected.name + "\" wasn't shown: " + describeMismatch(session, *last, {expected}, 0);
}

namespace {

// A frame's pixel as a screen of this depth shows it: on a 16-bit screen
// SDL keeps the top 5, 6 and 5 bits of red, green and blue, which the
// capture widens again to 8.
std::uint32_t asShown(std::uint32_t pixel, int depth) {
    // For a red of 132 on a 16-bit screen, 132 >> 3 is 16, and 16 * 255 / 31 gives 131, the same
    // rounding as in capture().
    if (depth != 16) return pixel;
    const auto widen = [](std::uint32_t v, int bits) { return (v >> (8 - bits)) * 255u / ((1u << bits) - 1u); };
    return 0xFF000000u | widen(pixel >> 16 & 0xFF, 5) << 16 | widen(pixel >> 8 & 0xFF, 6) << 8 | widen(pixel & 0xFF, 5);
}

// Why a capture of width x height isn't, as far as it and the scaled frame
// reach, the frame with each pixel as a scale x scale block.
std::string blockDifference(const Frame& capture, int width, int height, const Frame& frame, int scale, int depth) {
    const auto at = [](int x, int y, int rowLength) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(rowLength) + static_cast<std::size_t>(x);
    };
    if (capture.size() != at(0, height, width)) return "the capture has " + std::to_string(capture.size()) + " pixels";
    // Only the part that the window and the scaled frame share is compared; a border around the
    // frame or a cut-off edge goes unchecked. Dividing by scale finds the game pixel: at scale 2,
    // columns 4 and 5 both show column 2.
    const int w = std::min(width, kClientWidth * scale), h = std::min(height, kClientHeight * scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (capture[at(x, y, width)] != asShown(frame[at(x / scale, y / scale, kClientWidth)], depth))
                return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs from game pixel (" +
                       std::to_string(x / scale) + ", " + std::to_string(y / scale) + ")";
    return "";
}

}  // namespace

// width and height are the size the window should have, and a capture with another number of
// pixels counts as a difference. A window still being resized is therefore simply tried again
// until the timeout, and the last reason is returned.
std::string waitForBlocks(Session& session, const Frame& frame, int scale, int depth, int width, int height,
                          milliseconds timeout) {
    std::string why = "the window could not be captured";
    const TimePoint deadline = SteadyClock::now() + timeout;
    while (!why.empty() && SteadyClock::now() < deadline) {
        if (const std::optional<Frame> shot = session.capture())
            why = blockDifference(*shot, width, height, frame, scale, depth);
        else if (session.windowGone() || !session.game().running())
            return "the game's window went away; the game's errors: " + tail(session.gameErrors());
        if (!why.empty()) pause(milliseconds(20));
    }
    return why;
}

// name must belong to a frame that looks like no other expected one, since a joined name wouldn't
// match it. On a timeout error stays empty, so callers have to check saw() as well.
WatchResult watchUntil(Session& session, const std::vector<Expected>& expected, const std::string& name,
                       milliseconds timeout) {
    return watch(
        session, expected, [&](const WatchResult& r) { return r.saw(name); }, timeout);
}

}  // namespace morvaine::window_test
