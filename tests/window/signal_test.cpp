// The signals a desktop sends to end a program (SIGTERM at log-out or from a
// task manager, SIGINT from a terminal, SIGHUP when the terminal goes) end
// the game at once with status 0, whatever it is doing, also in the middle
// of a sound. Closing the window by the window system's own means still
// takes effect only after the sound, as every other event does.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <thread>

#include "tests/window/long_sound.h"
#include "tests/window/window_fixture.h"

// After GoogleTest: Xlib defines None and other plain words as macros.
#include <X11/Xlib.h>

namespace morvaine::window_test {
namespace {

// A bound for a loaded machine and the sanitized build; what is checked is
// that the game doesn't wait for anything (the sound below lasts 6 s).
constexpr milliseconds kAtOnce{3000};
constexpr milliseconds kLongSound{6000};

const std::vector<Expected>& startFrames() {
    static const std::vector<Expected> frames{{"power-on display", GameModel::powerOn(), {0}},
                                              {"starting picture", GameModel::startingPicture(), {1}}};
    return frames;
}

enum class State { PowerOn, Play, MidSound };

struct SignalCase {
    int signal;
    State state;
};

std::string caseName(const SignalCase& c) {
    const char* state = c.state == State::PowerOn ? "PowerOn" : c.state == State::Play ? "Play" : "MidSound";
    return std::string(sigabbrev_np(c.signal)) + "In" + state;
}

void PrintTo(const SignalCase& c, std::ostream* os) { *os << caseName(c); }

class EndSignal : public ::testing::TestWithParam<SignalCase> {};

// Sends the game's window a client message of the given type, as another
// client of the display would, and waits until the server has it.
void sendClientMessage(Session& session, const char* type, long first = 0, long second = 0) {
    Display* x = session.x();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = session.window();
    e.xclient.message_type = XInternAtom(x, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = first;
    e.xclient.data.l[1] = second;
    XSendEvent(x, session.window(), False, NoEventMask, &e);
    XSync(x, False);
}

TEST_P(EndSignal, EndsTheGameAtOnceWithStatus0) {
    const SignalCase c = GetParam();
    const WavSound sound = longSound(kLongSound);
    Session session;
    if (c.state == State::MidSound) installSound(session, sound);
    session.startGame();
    ASSERT_EQ(waitForFrame(session, startFrames()[0]), "");
    std::unique_ptr<Child> f1;
    if (c.state == State::Play) {
        session.key("F1");
        ASSERT_TRUE(watchUntil(session, startFrames(), "starting picture").saw("starting picture"));
    } else if (c.state == State::MidSound) {
        f1 = session.startKey("F1");
        ASSERT_TRUE(waitForSoundToStart(session)) << "the sound didn't start";
    }

    const TimePoint sent = SteadyClock::now();
    ASSERT_EQ(::kill(session.game().pid(), c.signal), 0);
    const bool ended = session.game().waitExit(kAtOnce);
    const auto took = std::chrono::duration_cast<milliseconds>(SteadyClock::now() - sent);
    ASSERT_TRUE(ended) << "the game still ran " << took.count() << " ms after " << sigabbrev_np(c.signal);
    std::printf("ended %lld ms after SIG%s\n", static_cast<long long>(took.count()), sigabbrev_np(c.signal));
    EXPECT_EQ(session.game().exitCode(), 0) << "wait status " << session.game().status().value_or(-1);
    // Nothing of the game's own (the sanitized build's leak check reports).
    EXPECT_EQ(session.gameErrors().find("morvaine:"), std::string::npos) << session.gameErrors();
    if (c.state == State::MidSound) {
        EXPECT_NE(checkSoundWritten(session.audioOut(), sound), "") << "the whole sound was played before the end";
    }
}

std::vector<SignalCase> signalCases() {
    std::vector<SignalCase> cases;
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        for (const State st : {State::PowerOn, State::Play, State::MidSound}) cases.push_back({s, st});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::ValuesIn(signalCases()),
                         [](const ::testing::TestParamInfo<SignalCase>& p) { return caseName(p.param); });

// A signal that comes after the game has last looked at its events and
// before it starts to wait must end the wait. The preloaded pause before
// every wait makes that moment long enough to send the signal into it: a
// message the game ignores wakes it, and the signal follows while it passes
// through the pause. On the power-on display no timer would ever wake it.
TEST(Signals, ASignalJustBeforeTheWaitEndsTheGame) {
    Session session;
    session.startGame({}, {"LD_PRELOAD=" MORVAINE_SLOW_WAIT, "ASAN_OPTIONS=verify_asan_link_order=0"});
    ASSERT_EQ(waitForFrame(session, startFrames()[0]), "");
    std::this_thread::sleep_for(milliseconds(1000));  // asleep in its wait

    sendClientMessage(session, "MORVAINE_NOTHING");
    std::this_thread::sleep_for(milliseconds(100));
    ASSERT_EQ(::kill(session.game().pid(), SIGTERM), 0);
    ASSERT_TRUE(session.game().waitExit(kAtOnce)) << "the signal was lost: the game still waits";
    EXPECT_EQ(session.game().exitCode(), 0);
}

// Closing the window through the window system during a sound: the game
// ends, without a sound of its own, once the sound has played.
TEST(Signals, AWindowCloseDuringTheSoundTakesEffectAfterIt) {
    const WavSound sound = longSound(milliseconds(2000));
    Session session;
    installSound(session, sound);
    session.startGame();
    ASSERT_EQ(waitForFrame(session, startFrames()[0]), "");
    std::unique_ptr<Child> f1 = session.startKey("F1");
    ASSERT_TRUE(waitForSoundToStart(session));

    // What a window manager sends when the user closes a window.
    sendClientMessage(session, "WM_PROTOCOLS", static_cast<long>(XInternAtom(session.x(), "WM_DELETE_WINDOW", False)),
                      CurrentTime);

    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(session.game().running()) << "the close didn't wait for the sound";
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the close didn't end the game after the sound";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_EQ(checkSoundWritten(session.audioOut(), sound), "");
}

}  // namespace
}  // namespace morvaine::window_test
