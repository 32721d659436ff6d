// The Windows game as a player sees it, under Wine on a private X server:
// its window's pixels against the compositor's frames on the virtual clock
// (the replay tool's frames), at 1x and 2x; the desktop around it; keys
// sent with xdotool; the order of a key sent during a sound; sound files
// whose headers lie; the ends; and the zip run from another folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "scene/sizes.h"
#include "tests/win32/wine_game.h"
#include "tests/window/stalling_mount.h"
#include "tests/window/step_frames.h"

namespace morvaine::window_test {
namespace {

// A screen on which the default scale is 2: 2 x 789 fits in 3/5 of 2700.
constexpr Screen kWideScreen{2700, 1700, 24};

struct ScaleCase {
    const char* name;
    Screen screen;
    std::vector<std::string> args;
    int scale;
};

class WinePicture : public ::testing::TestWithParam<ScaleCase> {};

// The power-on display fills the window, centred, at the asked or default
// scale; every pixel of the screen outside the window is the desktop's.
TEST_P(WinePicture, PowerOnDisplayCentredWithTheDesktopAroundIt) {
    const ScaleCase& c = GetParam();
    Session session(c.screen);
    const Frame desktop = captureScreen(session);
    startWindowsGame(session, c.args);
    const Expected powerOn{"power-on display", scaled(GameModel::powerOn(), c.scale), {0}};
    ASSERT_EQ(waitForFrame(session, powerOn), "");

    const Place at = windowPlace(session);
    EXPECT_EQ(at.w, kClientWidth * c.scale);
    EXPECT_EQ(at.h, kClientHeight * c.scale);
    EXPECT_EQ(at.x, (c.screen.width - at.w) / 2);
    EXPECT_EQ(at.y, (c.screen.height - at.h) / 2);

    const Frame screen = captureScreen(session);
    long outsideChanged = 0, insideWrong = 0;
    for (int y = 0; y < c.screen.height; ++y) {
        for (int x = 0; x < c.screen.width; ++x) {
            const auto i = static_cast<std::size_t>(y * c.screen.width + x);
            const bool inside = x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h;
            if (!inside)
                outsideChanged += screen[i] != desktop[i];
            else
                insideWrong += screen[i] != powerOn.frame[static_cast<std::size_t>((y - at.y) * at.w + x - at.x)];
        }
    }
    EXPECT_EQ(outsideChanged, 0) << "pixels outside the window's region differ from the desktop";
    EXPECT_EQ(insideWrong, 0) << "pixels of the screen inside the window differ from the frame";
}

INSTANTIATE_TEST_SUITE_P(Scales, WinePicture,
                         ::testing::Values(ScaleCase{"AskedScale1", {}, {"--scale", "1"}, 1},
                                           ScaleCase{"DefaultScale2", kWideScreen, {}, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// A --scale whose window doesn't fit the work area is lowered to the
// largest that does, with the desktop's line, and the window is centred.
class WineScaleFit : public ::testing::TestWithParam<int> {};

TEST_P(WineScaleFit, LowersAScaleThatDoesNotFitAndSaysSo) {
    const int asked = GetParam();
    Session session(Screen{1024, 768, 24});
    startWindowsGame(session, {"--scale", std::to_string(asked)});
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    const Place at = windowPlace(session);
    EXPECT_EQ(at.w, kClientWidth);
    EXPECT_EQ(at.h, kClientHeight);
    EXPECT_EQ(at.x, 117);
    EXPECT_EQ(at.y, 147);
    const std::string line =
        "morvaine: --scale " + std::to_string(asked) + " does not fit this 1024x768 screen; using 1\n";
    EXPECT_NE(session.gameErrors().find(line), std::string::npos) << session.gameErrors();
}

INSTANTIATE_TEST_SUITE_P(Scales, WineScaleFit, ::testing::Values(16, 2),
                         [](const auto& p) { return "Scale" + std::to_string(p.param) + "On1024x768"; });

// F1 starts play (no sound card here: the sound fails at once, silent) and
// Right moves the porter onto turtle 1, at 1x and, asked, at 2x; F10 and
// Alt before them change nothing.
class WineKeys : public ::testing::TestWithParam<int> {};

TEST_P(WineKeys, F1StartsPlayAndRightMovesThePorter) {
    const int scale = GetParam();
    std::vector<Expected> frames = stepRightFrames();
    for (Expected& e : frames) e.frame = scaled(e.frame, scale);
    Session session(scale == 1 ? Screen{} : kWideScreen);
    session.installSound();
    startWindowsGame(session, {"--scale", std::to_string(scale)});
    ASSERT_EQ(waitForFrame(session, {"power-on display", scaled(GameModel::powerOn(), scale), {0}}), "");
    // F10 and Alt open no system menu, which would take the keys after them.
    session.key("F10");
    session.key("alt");
    session.key("F1");
    ASSERT_EQ(waitForFrame(session, frames[kOnBank]), "");
    session.key("Right");
    const WatchResult shown = watch(
        session, frames, [](const WatchResult& r) { return anyPorterPhase(r, kLanded) || anyPorterPhase(r, kHeadUp); },
        kEventually);
    EXPECT_EQ(shown.error, "") << "seen: " << ::testing::PrintToString(shown.seen);
    EXPECT_TRUE(anyPorterPhase(shown, kLanded) || anyPorterPhase(shown, kHeadUp))
        << "seen: " << ::testing::PrintToString(shown.seen);
}

INSTANTIATE_TEST_SUITE_P(Scales, WineKeys, ::testing::Values(1, 2),
                         [](const auto& p) { return "Scale" + std::to_string(p.param); });

// While F1's two-second sound plays nothing ticks and nothing changes; a
// Right sent meanwhile waits and is handled after it, when play has begun:
// handled before, it would find no game and do nothing.
TEST(WineSound, AKeySentDuringTheSoundIsHandledAfterIt) {
    Session session;
    PrivatePulse pulse(session.folder());
    writeBytes(session.soundPath(), wavOfMs(2000));
    startWindowsGame(session, {"--scale", "1"}, {pulse.serverVariable()});
    const std::vector<Expected> frames = stepRightFrames();
    const Expected powerOn{"power-on display", GameModel::powerOn(), {0}};
    ASSERT_EQ(waitForFrame(session, powerOn), "");

    session.key("F1");
    std::this_thread::sleep_for(milliseconds(300));
    session.key("Right");
    const std::optional<Frame> during = session.capture();
    ASSERT_TRUE(during);
    EXPECT_TRUE(*during == powerOn.frame) << "the display changed before F1's sound had ended";

    std::vector<Expected> afterwards{powerOn};
    for (const Expected& e : frames) afterwards.push_back({e.name, e.frame, {e.order[0] + 1, e.order[1] + 1}});
    const WatchResult shown = watch(
        session, afterwards,
        [](const WatchResult& r) { return anyPorterPhase(r, kLanded) || anyPorterPhase(r, kHeadUp); }, kEventually);
    EXPECT_EQ(shown.error, "") << "seen: " << ::testing::PrintToString(shown.seen);
    EXPECT_TRUE(anyPorterPhase(shown, kMidJump))
        << "the Right sent during the sound was not handled after it; seen: " << ::testing::PrintToString(shown.seen);
}

// A sound device that stops in the middle of F1's ten-second sound (the
// sound server frozen) is given up: play begins long before the sound
// could have ended. The server back, the game plays on, and Esc with a
// short sound ends it with status 0. (Kept frozen to the end, the game also
// ends at once, but Wine's own teardown of a thread stuck in the frozen
// server's client then dies of SIGSEGV, whatever the program does, so its
// status can't be judged here.)
TEST(WineSound, AStoppedDeviceIsGivenUp) {
    Session session;
    PrivatePulse pulse(session.folder());
    writeBytes(session.soundPath(), wavOfMs(10000));
    startWindowsGame(session, {"--scale", "1"}, {pulse.serverVariable()});
    const Expected powerOn{"power-on display", GameModel::powerOn(), {0}};
    ASSERT_EQ(waitForFrame(session, powerOn), "");
    session.key("F1");
    std::this_thread::sleep_for(milliseconds(500));
    pulse.freeze();
    const TimePoint frozen = SteadyClock::now();
    ASSERT_EQ(waitForFrame(session, {"starting picture", GameModel::startingPicture(), {1}}), "");
    EXPECT_LT(SteadyClock::now() - frozen, milliseconds(5000)) << "the stopped device was waited for";
    pulse.thaw();
    writeBytes(session.soundPath(), wavOfMs(200));
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end after Esc";
    EXPECT_EQ(session.game().exitCode(), 0);
}

// Sound files whose headers say what can't be played as such, beside one
// that plays, each timed from F1 to the starting picture on a sound server
// that plays in real time: no channel is refused at once and the game runs
// on (the wave device's converter used to end it with status 3); a minute's
// sound whose byte rate says 0xFFFFFFFF plays the longest sound, ten
// seconds, as on the desktop, not the minute.
struct SoundFile {
    const char* name;
    test_support::WavFormat header;
    int ms;  // of 8-bit samples at 8 kHz
    milliseconds least, most;
};

void PrintTo(const SoundFile& f, std::ostream* os) { *os << f.name; }

class WineSoundFile : public ::testing::TestWithParam<SoundFile> {};

TEST_P(WineSoundFile, PlaysForAsLongAsItsCheckedLayoutSays) {
    const SoundFile& c = GetParam();
    Session session;
    PrivatePulse pulse(session.folder());
    writeBytes(session.soundPath(), wavOfMs(c.ms, c.header));
    startWindowsGame(session, {"--scale", "1"}, {pulse.serverVariable()});
    const Expected powerOn{"power-on display", GameModel::powerOn(), {0}};
    ASSERT_EQ(waitForFrame(session, powerOn), "");
    const TimePoint pressed = SteadyClock::now();
    session.key("F1");
    const std::vector<Expected> frames{powerOn, {"starting picture", GameModel::startingPicture(), {1}}};
    const WatchResult shown = watchUntil(session, frames, "starting picture", milliseconds(60000));
    const auto took = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - pressed);
    ASSERT_EQ(shown.error, "") << "after " << took.count() << " ms; " << session.gameErrors();
    std::printf("F1 to the starting picture: %lld ms\n", static_cast<long long>(took.count()));
    EXPECT_GE(took, c.least) << "F1's sound ended too soon";
    EXPECT_LE(took, c.most) << "F1's sound went on too long";
    ASSERT_TRUE(session.game().running()) << "the game ended with status " << session.game().exitCode();
    writeBytes(session.soundPath(), wavOfMs(200));
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end after Esc";
    EXPECT_EQ(session.game().exitCode(), 0);
}

// Loaded machines make the real-time bounds wide; they still tell a refusal
// from two seconds, and ten seconds from sixty.
INSTANTIATE_TEST_SUITE_P(
    Files, WineSoundFile,
    ::testing::Values(SoundFile{"TwoSecondsThatPlay", {1, 8000, 8}, 2000, milliseconds(1900), milliseconds(8000)},
                      SoundFile{"NoChannel", test_support::WavFormat{0, 8000, 8}.withBlockAlign(1), 2000,
                                milliseconds(0), milliseconds(1500)},
                      SoundFile{"AMinuteWhoseByteRateLies", test_support::WavFormat{}.withByteRate(0xFFFFFFFF), 60000,
                                milliseconds(9900), milliseconds(25000)}),
    [](const auto& p) { return std::string(p.param.name); });

// The sound file on a mount whose reads stall for half a minute (a network
// share gone quiet): F1 goes on without the sound after a short wait, and a
// close two seconds after F1 ends the game at once. Its window goes at
// once; the process itself can go only once the stalled read lets its
// thread go, which the end of the file system does here.
TEST(WineSound, AStalledSoundFileIsGivenUpAndACloseEndsTheGame) {
    SKIP_WITHOUT_FUSE();
    Session session;
    StallingMount mount(session.soundPath().parent_path(), session.folder() / "fuse.log");
    ASSERT_EQ(mount.error(), "");
    startWindowsGame(session, {"--scale", "1"});
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");

    const TimePoint pressed = SteadyClock::now();
    session.key("F1");
    ASSERT_TRUE(mount.readStarted()) << "the game didn't read the sound file";
    EXPECT_EQ(waitForFrame(session, {"starting picture", GameModel::startingPicture(), {1}}, milliseconds(6000)), "")
        << "the game still waited for the file";
    const auto sincePressed = [&] {
        return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - pressed).count();
    };
    std::printf("the starting picture came %lld ms after F1\n", static_cast<long long>(sincePressed()));

    std::this_thread::sleep_until(pressed + milliseconds(2000));
    const TimePoint asked = SteadyClock::now();
    askToClose(session);
    const TimePoint deadline = asked + milliseconds(3000);
    while (!session.windowGone() && session.game().running() && SteadyClock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    const TimePoint gone = SteadyClock::now();
    EXPECT_LT(gone, deadline) << "the close didn't end the game: its window is still there";
    std::printf("the window went %lld ms after the close\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(gone - asked).count()));
    mount.end();
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
}

// Esc ends the game after its sound with status 0; a close asked for by the
// window system, Alt+F4, and the end of the Windows session, end it with
// status 0, also in the middle of a long sound.
enum class Ending { Esc, Close, CloseDuringSound, AltF4DuringSound, SessionEndDuringSound };

class WineEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(WineEnd, EndsWithStatusZero) {
    const Ending ending = GetParam();
    Session session;
    std::optional<PrivatePulse> pulse;
    std::vector<std::string> env;
    const bool duringSound = ending == Ending::CloseDuringSound || ending == Ending::AltF4DuringSound ||
                             ending == Ending::SessionEndDuringSound;
    if (duringSound) {
        pulse.emplace(session.folder());
        env.push_back(pulse->serverVariable());
        writeBytes(session.soundPath(), wavOfMs(10000));
    }
    startWindowsGame(session, {"--scale", "1"}, env, ending == Ending::SessionEndDuringSound);
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    TimePoint asked = SteadyClock::now();
    switch (ending) {
    case Ending::Esc: session.key("Escape"); break;
    case Ending::Close: askToClose(session); break;
    case Ending::CloseDuringSound:
    case Ending::AltF4DuringSound:
    case Ending::SessionEndDuringSound:
        session.key("F1");
        std::this_thread::sleep_for(milliseconds(500));
        asked = SteadyClock::now();
        if (ending == Ending::CloseDuringSound)
            askToClose(session);
        else if (ending == Ending::AltF4DuringSound)
            session.key("alt+F4");
        else
            endWindowsSession(session);
        break;
    }
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    // Wine's own processes end with it; the ten-second sound is not waited for.
    if (duringSound) {
        EXPECT_LT(session.game().endSeen() - asked, milliseconds(5000)) << "the end waited for the sound";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, WineEnd,
                         ::testing::Values(Ending::Esc, Ending::Close, Ending::CloseDuringSound,
                                           Ending::AltF4DuringSound, Ending::SessionEndDuringSound),
                         [](const auto& p) {
                             switch (p.param) {
                             case Ending::Esc: return std::string("Esc");
                             case Ending::Close: return std::string("Close");
                             case Ending::CloseDuringSound: return std::string("CloseDuringSound");
                             case Ending::AltF4DuringSound: return std::string("AltF4DuringSound");
                             case Ending::SessionEndDuringSound: return std::string("SessionEndDuringSound");
                             }
                             return std::string();
                         });

// The recorded replay tests/replays/start_and_quit.script, its keys sent to
// the real window in their order, the window compared after each with the
// replay tool's frame of that moment: keys before the start do nothing, F2
// starts, F1 in play does nothing, Esc ends with status 0. (The script's
// Right presses 30 ms apart, some dropped while a move is under way, depend
// on milliseconds a real key can't keep to; they are left out here.)
class WineReplay : public ::testing::TestWithParam<int> {};

TEST_P(WineReplay, StartAndQuitShowsTheReplayToolsFrames) {
    const int scale = GetParam();
    Session session(scale == 1 ? Screen{} : kWideScreen);
    const fs::path frames = session.folder() / "replay";
    fs::create_directories(frames);
    // The moments after each key of the script, the sound taking 120 ms.
    struct Step {
        const char* key;  // an X keysym for xdotool
        int frameMs;      // the replay tool's frame to compare with
    };
    const std::vector<Step> steps{{"Left", 50}, {"Right", 150}, {"a", 250}, {"F2", 450}, {"F1", 550}};
    std::string command = std::string("'") + MORVAINE_REPLAY + "' '" + MORVAINE_REPLAYS +
                          "/start_and_quit.script' --sound-ms 120 --until 1000 --frame 0:'" +
                          (frames / "0.png").string() + "'";
    for (const Step& s : steps)
        command += " --frame " + std::to_string(s.frameMs) + ":'" +
                   (frames / (std::to_string(s.frameMs) + ".png")).string() + "'";
    command += " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    session.installSound();
    startWindowsGame(session, {"--scale", std::to_string(scale)});
    ASSERT_EQ(waitForFrame(session, {"replay at 0 ms", scaled(readPng(frames / "0.png"), scale), {0}}), "");
    int order = 1;
    for (const Step& s : steps) {
        session.key(s.key);
        const std::string name = std::string("replay at ") + std::to_string(s.frameMs) + " ms";
        EXPECT_EQ(
            waitForFrame(session,
                         {name, scaled(readPng(frames / (std::to_string(s.frameMs) + ".png")), scale), {order++}}),
            "")
            << "after " << s.key;
    }
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end after Esc";
    EXPECT_EQ(session.game().exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WineReplay, ::testing::Values(1, 2),
                         [](const auto& p) { return "Scale" + std::to_string(p.param); });

// The command line as on the desktop; the words go to standard output or
// error, which lead to files here.
struct LineCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // a line standard error holds
};

class WineCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(WineCommandLine, AnswersAsOnTheDesktop) {
    const LineCase& c = GetParam();
    Session session;
    const fs::path dir = session.folder() / "windows";
    fs::create_directories(dir);
    fs::copy_file(windowsGame(), dir / "morvaine.exe");
    Child::Options o;
    o.argv = {"/bin/sh", MORVAINE_WINE_RUN, (dir / "morvaine.exe").string()};
    o.argv.insert(o.argv.end(), c.args.begin(), c.args.end());
    o.env = session.displayEnvironment();
    o.out = session.folder() / "out.txt";
    o.err = session.folder() / "err.txt";
    Child run(o);
    ASSERT_TRUE(run.waitExit(kEventually));
    EXPECT_EQ(run.exitCode(), c.status);
    EXPECT_TRUE(readFile(o.out).starts_with(c.out)) << readFile(o.out);
    EXPECT_NE(readFile(o.err).find(c.err), std::string::npos) << readFile(o.err);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WineCommandLine,
    ::testing::Values(LineCase{"Help", {"--help"}, 0, "usage: morvaine [--scale N] [--help] [--version]\n", ""},
                      LineCase{"Version", {"--version"}, 0, "morvaine " MORVAINE_PROJECT_VERSION "\n", ""},
                      LineCase{"ScaleZero",
                               {"--scale", "0"},
                               2,
                               "",
                               "morvaine: --scale takes a whole number from 1 to 16, not '0'\nusage: morvaine"}),
    [](const auto& p) { return std::string(p.param.name); });

// The zip unpacked anywhere and run from another folder: the sound beside
// the program is found (a two-second sound put in place of the shipped one,
// so that its playing shows), and the shipped sound is the game's own.
TEST(WineZip, RunsFromAnotherFolderAndFindsItsSoundBesideItself) {
    const char* zip = std::getenv("MORVAINE_WINDOWS_ZIP");
    if (!zip || !*zip) {
        GTEST_SKIP() << "MORVAINE_WINDOWS_ZIP names no zip";
    }
    ASSERT_TRUE(fs::exists(zip)) << "no zip at " << zip << " (make windows makes it)";
    Session session;
    const fs::path unpacked = session.folder() / "unpacked";
    fs::create_directories(unpacked);
    const std::string command = "cd '" + unpacked.string() + "' && cmake -E tar xf '" + zip + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::path program;
    for (const auto& entry : fs::recursive_directory_iterator(unpacked))
        if (entry.path().filename() == "morvaine.exe") program = entry.path();
    ASSERT_FALSE(program.empty()) << "no morvaine.exe in the zip";
    const fs::path sound = program.parent_path() / "audio" / "move.wav";
    ASSERT_TRUE(fs::exists(sound)) << "no audio\\move.wav beside the program";
    EXPECT_EQ(readBytes(sound), shippedSound().file);
    writeBytes(sound, wavOfMs(2000));

    PrivatePulse pulse(session.folder());
    ASSERT_FALSE(fs::exists(session.soundPath()));  // the run folder holds no sound
    startUnderWine(session, program, {"--scale", "1"}, {pulse.serverVariable()});
    const Expected powerOn{"power-on display", GameModel::powerOn(), {0}};
    ASSERT_EQ(waitForFrame(session, powerOn), "");
    const TimePoint pressed = SteadyClock::now();
    session.key("F1");
    const std::vector<Expected> frames{powerOn, {"starting picture", GameModel::startingPicture(), {1}}};
    const WatchResult shown = watchUntil(session, frames, "starting picture");
    EXPECT_EQ(shown.error, "");
    // The starting picture comes only after the sound beside the program.
    EXPECT_GT(SteadyClock::now() - pressed, milliseconds(1500)) << "the sound beside the program was not played";
}

}  // namespace
}  // namespace morvaine::window_test
