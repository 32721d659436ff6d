// The sound at Esc and F1 as the real game plays it: SDL's disk audio
// driver writes what the game plays to a file, sample for sample.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

// Sends Esc and waits for the game to end. Returns the moment just before
// xdotool was started, which is surely before the key was sent, and the
// moment the game's window was seen to go away.
struct Quit {
    TimePoint asked, gone;
};

Quit pressEscAndWaitForTheEnd(Session& session) {
    Quit q;
    q.asked = SteadyClock::now();
    std::unique_ptr<Child> esc = session.startKey("Escape");
    const TimePoint deadline = q.asked + kEventually;
    while ((esc->running() || session.game().running()) && SteadyClock::now() < deadline) {
        session.windowGone();
        std::this_thread::sleep_for(milliseconds(1));
    }
    EXPECT_FALSE(esc->running()) << "xdotool didn't finish";
    EXPECT_EQ(esc->exitCode(), 0);
    EXPECT_FALSE(session.game().running()) << "the game didn't end after Esc";
    // The window goes before the process has finished exiting; whichever
    // was seen first marks the end of the game.
    q.gone = session.windowGone() ? std::min(session.goneSeen(), session.game().endSeen()) : session.game().endSeen();
    return q;
}

TEST(Sound, EscPlaysTheWholeSoundAndThenEndsTheGame) {
    const WavSound sound = shippedSound();
    Session session;
    session.installSound();
    session.startGame();
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    ASSERT_TRUE(noSoundWritten(session.audioOut()));

    const Quit q = pressEscAndWaitForTheEnd(session);
    ASSERT_FALSE(session.game().running());
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_EQ(checkSoundWritten(session.audioOut(), sound), "");
    // The game waited for the sound: it can't have ended sooner than the
    // sound lasts after the key was sent. Counted from before the key was
    // sent, so a slow machine only makes the time longer; the tolerance is
    // for the rounding of the sound's length.
    const auto took = std::chrono::duration_cast<milliseconds>(q.gone - q.asked);
    EXPECT_GE(took, sound.length() - milliseconds(5))
        << "the game ended " << took.count() << " ms after Esc; the sound lasts " << sound.length().count() << " ms";
}

TEST(Sound, EscWithoutTheSoundFileEndsTheGameAtOnceAndSilently) {
    Session session;
    session.startGame();
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");

    const Quit q = pressEscAndWaitForTheEnd(session);
    ASSERT_FALSE(session.game().running());
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_TRUE(noSoundWritten(session.audioOut()));
    // A bound for a loaded machine; the silence above is the firm check.
    EXPECT_LT(q.gone - q.asked, milliseconds(1000));
}

// Sound files the game can't play: it goes on at once, silently.
struct BadSound {
    const char* name;
    void (*make)(const fs::path& soundPath);
};

void writeFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

const BadSound kBadSounds[] = {
    {"Missing", [](const fs::path&) {}},
    {"Empty", [](const fs::path& p) { writeFile(p, ""); }},
    {"HeaderCutShort",
     [](const fs::path& p) {
         // The RIFF header and the start of the format chunk, nothing more.
         const std::vector<unsigned char> wav = shippedSound().file;
         writeFile(p, std::string(wav.begin(), wav.begin() + 30));
     }},
    {"Text", [](const fs::path& p) { writeFile(p, "This is a note about the sound, not a sound.\n"); }},
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }},
    {"NamedPipeWithoutWriter", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
};

void PrintTo(const BadSound& b, std::ostream* os) { *os << b.name; }

class UnplayableSound : public ::testing::TestWithParam<BadSound> {};

TEST_P(UnplayableSound, F1StartsAtOnceSilentlyAndTheGameRunsOn) {
    Session session;
    fs::create_directories(session.soundPath().parent_path());
    GetParam().make(session.soundPath());
    session.startGame();
    const std::vector<Expected> frames{{"power-on display", GameModel::powerOn(), {0}},
                                       {"starting picture", GameModel::startingPicture(), {1}}};
    ASSERT_EQ(waitForFrame(session, frames[0]), "");

    const TimePoint asked = SteadyClock::now();
    session.key("F1");
    const WatchResult shown = watchUntil(session, frames, "starting picture");
    const TimePoint started = SteadyClock::now();
    EXPECT_EQ(shown.error, "");
    ASSERT_TRUE(shown.saw("starting picture")) << "seen: " << ::testing::PrintToString(shown.seen);
    // A bound for a loaded machine; the silence below is the firm check.
    EXPECT_LT(started - asked, milliseconds(1000));
    EXPECT_TRUE(noSoundWritten(session.audioOut()));

    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_TRUE(session.game().running()) << "the game ended on its own: " << session.gameErrors();

    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "Esc didn't end the game";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_TRUE(noSoundWritten(session.audioOut()));
}

INSTANTIATE_TEST_SUITE_P(Sound, UnplayableSound, ::testing::ValuesIn(kBadSounds),
                         [](const ::testing::TestParamInfo<BadSound>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace morvaine::window_test
