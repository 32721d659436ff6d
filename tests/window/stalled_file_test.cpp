// The sound file on a mount whose reads hang (a network share gone quiet),
// made real by a FUSE file system whose reads stall for half a minute: F1
// goes on without the sound after a short wait, and the signals that end
// the game end it at once, also while it waits for the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>

#include <thread>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

constexpr int kStallSeconds = 30;
// Bounds for a loaded machine and the sanitized build; the figures are
// printed. The game gives a read up after a second without progress.
constexpr milliseconds kAtOnce{3000};
constexpr milliseconds kGivenUp{6000};

// The file system of tests/window/stalling_fs.py mounted on a folder, which
// then holds move.wav; unmounted at the end, its stalled reads failed.
class StallingMount {
public:
    explicit StallingMount(const fs::path& mountPoint, const fs::path& log) : mountPoint_(mountPoint), log_(log) {
        fs::create_directories(mountPoint);
        Child::Options o;
        o.argv = {MORVAINE_SYSTEM_PYTHON, MORVAINE_STALLING_FS,          mountPoint.string(),
                  MORVAINE_SOUND_FILE,    std::to_string(kStallSeconds), log.string()};
        o.env = environmentWithout({});
        o.err = log.string() + ".err";
        server_ = std::make_unique<Child>(o);
        struct stat parent {};
        ::stat(mountPoint.parent_path().c_str(), &parent);
        const TimePoint deadline = SteadyClock::now() + kEventually;
        for (;;) {
            struct stat here {};
            if (::stat(mountPoint.c_str(), &here) == 0 && here.st_dev != parent.st_dev) break;
            if (!server_->running() || SteadyClock::now() > deadline) {
                error_ = "the FUSE file system wasn't mounted: " + readFile(o.err);
                return;
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
    }
    ~StallingMount() {
        // Its end fails every read still waiting; then the mount goes.
        server_.reset();
        Child::Options o;
        o.argv = {MORVAINE_FUSERMOUNT, "-u", "-z", mountPoint_.string()};
        o.env = environmentWithout({});
        Child unmount(o);
        unmount.waitExit(kEventually);
    }
    StallingMount(const StallingMount&) = delete;
    StallingMount& operator=(const StallingMount&) = delete;

    const std::string& error() const { return error_; }
    // Waits until a read of the file has started, and stalls.
    bool readStarted() const {
        const TimePoint deadline = SteadyClock::now() + kEventually;
        while (readFile(log_).find("read") == std::string::npos) {
            if (SteadyClock::now() > deadline) return false;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return true;
    }

private:
    fs::path mountPoint_, log_;
    std::unique_ptr<Child> server_;
    std::string error_;
};

const Expected& powerOn() {
    static const Expected frame{"power-on display", GameModel::powerOn(), {0}};
    return frame;
}

long long msSince(TimePoint t) { return std::chrono::duration_cast<milliseconds>(SteadyClock::now() - t).count(); }

#define SKIP_WITHOUT_FUSE() \
    if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "this machine has no /dev/fuse"

TEST(StalledSoundFile, F1GoesOnWithoutTheSoundAndEscEndsAtOnce) {
    SKIP_WITHOUT_FUSE();
    Session session;
    StallingMount mount(session.soundPath().parent_path(), session.folder() / "fuse.log");
    ASSERT_EQ(mount.error(), "");
    session.startGame();
    ASSERT_EQ(waitForFrame(session, powerOn()), "");

    const TimePoint pressed = SteadyClock::now();
    session.key("F1");
    ASSERT_TRUE(mount.readStarted()) << "the game didn't read the sound file";
    EXPECT_EQ(waitForFrame(session, {"starting picture", GameModel::startingPicture(), {1}}, kGivenUp), "")
        << "the game still waited for the file " << msSince(pressed) << " ms after F1";
    std::printf("the starting picture came %lld ms after F1\n", msSince(pressed));
    EXPECT_TRUE(noSoundWritten(session.audioOut()));

    // The reading given up still hangs: Esc's sound is skipped at once.
    const TimePoint esc = SteadyClock::now();
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kAtOnce)) << "Esc didn't end the game at once";
    std::printf("Esc ended the game in %lld ms\n", msSince(esc));
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
    EXPECT_EQ(session.gameErrors().find("morvaine:"), std::string::npos) << session.gameErrors();
}

class SignalWhileReading : public ::testing::TestWithParam<int> {};

TEST_P(SignalWhileReading, EndsTheGameAtOnceWithStatus0) {
    SKIP_WITHOUT_FUSE();
    const int signal = GetParam();
    Session session;
    StallingMount mount(session.soundPath().parent_path(), session.folder() / "fuse.log");
    ASSERT_EQ(mount.error(), "");
    session.startGame();
    ASSERT_EQ(waitForFrame(session, powerOn()), "");
    std::unique_ptr<Child> f1 = session.startKey("F1");
    ASSERT_TRUE(mount.readStarted()) << "the game didn't read the sound file";
    std::this_thread::sleep_for(milliseconds(200));  // well inside the stalled read

    const TimePoint sent = SteadyClock::now();
    ASSERT_EQ(::kill(session.game().pid(), signal), 0);
    ASSERT_TRUE(session.game().waitExit(kAtOnce))
        << "the game still ran " << msSince(sent) << " ms after SIG" << sigabbrev_np(signal);
    std::printf(
        "ended %lld ms after SIG%s during the stalled read\n",
        static_cast<long long>(std::chrono::duration_cast<milliseconds>(session.game().endSeen() - sent).count()),
        sigabbrev_np(signal));
    EXPECT_EQ(session.game().exitCode(), 0) << "wait status " << session.game().status().value_or(-1);
    EXPECT_EQ(session.gameErrors().find("morvaine:"), std::string::npos) << session.gameErrors();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileReading, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(sigabbrev_np(p.param)); });

}  // namespace
}  // namespace morvaine::window_test
