/*
 * Runs a Windows program under Wine inside a test session and gives tests the means to watch and
 * steer it. The game is copied into the session's folder and started through a shell script,
 * optionally in a prefix that stays known to the session; ending the Windows session works on that
 * same prefix. A private sound server can run beside it and be frozen. Frames from the screen,
 * from PNG files and from scaling share one layout, rows of 0xFFRRGGBB words, so they can be
 * compared directly.
 */
#include "tests/win32/wine_game.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <png.h>

#include <signal.h>

#include <bit>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "scene/sizes.h"
#include "tests/support/wav_file.h"

namespace morvaine::window_test {

namespace {

// Throwing also leaves constructors and functions with a result, where gtest's fatal assertions
// can't be used.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

}  // namespace

fs::path windowsGame() {
    const char* game = std::getenv("MORVAINE_WINDOWS_GAME");
    if (!game || !*game) fail("MORVAINE_WINDOWS_GAME names no Windows program (ctest --preset windows sets it)");
    return game;
}

// Returns only once the server's socket exists, so a client can be pointed at it straight away. If
// this throws, the destructor doesn't run, but the members already built are still destroyed.
PrivatePulse::PrivatePulse(const fs::path& folder) {
    const fs::path dir = folder / "pulse";
    fs::create_directories(dir);
    // The folder serves as XDG_RUNTIME_DIR below, which is meant to be open to its owner alone
    // (mode 0700).
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
    socket_ = dir / "native";
    Child::Options o;
    // With -n the default startup script is skipped, so just the two modules named here are
    // loaded; the null sink discards what is played. Without daemonizing, the child's pid is the
    // server's own, which freeze and thaw need, and the idle time of -1 keeps it up without
    // clients.
    o.argv = {MORVAINE_PULSEAUDIO,
              "-n",
              "--daemonize=no",
              "--exit-idle-time=-1",
              "--use-pid-file=no",
              "--log-target=stderr",
              "-L",
              "module-native-protocol-unix socket=" + socket_.string() + " auth-anonymous=1",
              "-L",
              "module-null-sink sink_name=silent"};
    // HOME and XDG_RUNTIME_DIR are taken out because they are added again below with the private
    // folder.
    o.env = environmentWithout({"HOME", "XDG_RUNTIME_DIR", "PULSE_*", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY"});
    o.env.push_back("HOME=" + dir.string());
    o.env.push_back("XDG_RUNTIME_DIR=" + dir.string());
    o.err = dir / "pulse.err";
    server_ = std::make_unique<Child>(o);
    const TimePoint deadline = SteadyClock::now() + kStartTimeout;
    while (!fs::exists(socket_)) {
        // A server that exits early is reported at once, with its own messages, instead of after
        // the full timeout.
        if (!server_->running() || SteadyClock::now() > deadline)
            fail("PulseAudio didn't start: " + readFile(dir / "pulse.err"));
        std::this_thread::sleep_for(milliseconds(10));
    }
}

fs::path sessionPrefix(Session& session) { return session.folder() / "prefix"; }

PrivatePulse::~PrivatePulse() {
    // This runs before the server_ member is destroyed, so the process is awake by then. SIGCONT
    // does no harm to one that isn't stopped.
    if (server_) ::kill(server_->pid(), SIGCONT);  // a frozen server could not end
}

// A stopped process keeps its socket and connections open, so clients see a server that no longer
// answers, not one that has gone.
void PrivatePulse::freeze() { ::kill(server_->pid(), SIGSTOP); }

void PrivatePulse::thaw() { ::kill(server_->pid(), SIGCONT); }

void startUnderWine(Session& session, const fs::path& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& extraEnv, bool keptPrefix) {
    std::vector<std::string> wineArgs{MORVAINE_WINE_RUN};
    if (keptPrefix) wineArgs.insert(wineArgs.end(), {"--prefix", sessionPrefix(session).string()});
    wineArgs.push_back(program.string());
    wineArgs.insert(wineArgs.end(), args.begin(), args.end());
    // Points sound at a socket that nothing here creates. The caller's variables come after it, so
    // a test can name a private server instead.
    std::vector<std::string> env{"PULSE_SERVER=unix:" + (session.folder() / "no-sound-server").string()};
    if (const char* tmpl = std::getenv("MORVAINE_WINE_TEMPLATE"))
        env.push_back("MORVAINE_WINE_TEMPLATE=" + std::string(tmpl));
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    session.startInstalledGame("/bin/sh", wineArgs, env);
}

void startWindowsGame(Session& session, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                      bool keptPrefix) {
    const fs::path dir = session.folder() / "windows";
    fs::create_directories(dir);
    fs::copy_file(windowsGame(), dir / "morvaine.exe", fs::copy_options::overwrite_existing);
    startUnderWine(session, dir / "morvaine.exe", args, extraEnv, keptPrefix);
}

// Acts on the session's own prefix, so the game must have been started with keptPrefix set. The
// wait is for wineboot itself, not for the game to end.
void endWindowsSession(Session& session) {
    Child::Options o;
    o.argv = {"/bin/sh",      MORVAINE_WINE_RUN, "--prefix", sessionPrefix(session).string(),
              "wineboot.exe", "--end-session"};
    o.env = session.displayEnvironment();
    if (const char* tmpl = std::getenv("MORVAINE_WINE_TEMPLATE"))
        o.env.push_back("MORVAINE_WINE_TEMPLATE=" + std::string(tmpl));
    o.err = session.folder() / "wineboot.err";
    Child wineboot(o);
    if (!wineboot.waitExit(kEventually)) fail("wineboot --end-session didn't finish");
}

// Takes the whole root window, so the frame has the screen's width, not the client area's;
// windowPlace tells where the game lies in it.
Frame captureScreen(Session& session) {
    Display* d = session.x();
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    XImage* image =
        XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) fail("can't capture the screen");
    Frame frame(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            frame[static_cast<std::size_t>(y * a.width + x)] =
                0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFFu);
    XDestroyImage(image);
    return frame;
}

Place windowPlace(Session& session) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(session.x(), session.window(), &a)) fail("the game's window has gone");
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's corner gives root coordinates: at (4, 24) in a frame at
    // (100, 50) it is (104, 74).
    XTranslateCoordinates(session.x(), session.window(), DefaultRootWindow(session.x()), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// Repeats each pixel in a scale by scale square, without smoothing: at scale 2, output (5, 3)
// comes from (2, 1). The input must have the client area's size.
Frame scaled(const Frame& frame, int scale) {
    const int w = kClientWidth * scale;
    Frame out(frame.size() * static_cast<std::size_t>(scale * scale));
    for (int y = 0; y < kClientHeight * scale; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<std::size_t>(y * w + x)] =
                frame[static_cast<std::size_t>((y / scale) * kClientWidth + x / scale)];
    return out;
}

// Sends the message a window manager sends for the close button, so the program can run its own
// closing steps. XSync waits until the X server has handled the request, not until the game has
// acted on it.
void askToClose(Session& session) {
    Display* d = session.x();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = session.window();
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, session.window(), False, NoEventMask, &e);
    XSync(d, False);
}

Frame readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) fail("can't read " + path.string());
    // Must be set between the two read calls: it makes libpng convert whatever the file stores to
    // three bytes a pixel, and PNG_IMAGE_SIZE depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (image.width != static_cast<unsigned>(kClientWidth) || image.height != static_cast<unsigned>(kClientHeight) ||
        !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        // On a wrong size the finishing call is never reached, so the reader's state has to be
        // released here.
        png_image_free(&image);
        fail(path.string() + " is not a frame of the client area's size");
    }
    Frame frame(static_cast<std::size_t>(kClientWidth) * kClientHeight);
    // Bytes 12 34 56 (hex) become 0xFF123456.
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                   static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    return frame;
}

// Writes 8 samples for each millisecond, so the length holds for 8-bit mono at 8 kHz: 100 ms is
// 800 samples. The header may claim another format; at 16 kHz the same bytes last half as long.
// The two levels lie 16 either side of 0x80, silence in 8-bit PCM.
std::vector<unsigned char> wavOfMs(int ms, const test_support::WavFormat& header) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(8 * ms));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 0x70 : 0x90;  // a 200 Hz square
    return test_support::wavFile(header, samples);
}

// Creates the folders on the way and replaces a file already there.
void writeBytes(const fs::path& path, const std::vector<unsigned char>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace morvaine::window_test
