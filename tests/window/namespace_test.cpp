// The game in namespaces of its own, as a container or a sandbox starts it:
// as process 1 of a PID namespace (unshare -p), where every orphan becomes
// its child and nobody else reaps what it leaves; and in a mount namespace
// whose /dev has no null device. Both need the rights to make namespaces
// (root here); the tests are skipped, with the reason, where there are none.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/window/long_sound.h"
#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

const std::vector<Expected>& startFrames() {
    static const std::vector<Expected> frames{{"power-on display", GameModel::powerOn(), {0}},
                                              {"starting picture", GameModel::startingPicture(), {1}}};
    return frames;
}

// unshare with these words, then the game as this build starts it.
std::vector<std::string> unshared(std::vector<std::string> words, const fs::path& program) {
    words.insert(words.begin(), "/usr/bin/unshare");
    for (std::string& word : builtProgramCommand(program.string())) words.push_back(std::move(word));
    return words;
}

// Whether this shell command, run as it is here, succeeds.
bool works(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The children of a process: the pids in its threads' lists.
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code e;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", e)) {
        std::ifstream in(task.path() / "children");
        for (pid_t c = 0; in >> c;) children.push_back(c);
    }
    return children;
}

// A process's state letter (R, S, Z...), or '?' once it has gone.
char stateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

// What the game's children are at this moment: how many, how many zombies.
struct Children {
    int all = 0, zombies = 0;
};
Children countChildren(pid_t game) {
    Children c;
    for (const pid_t child : childrenOf(game)) {
        ++c.all;
        c.zombies += stateOf(child) == 'Z';
    }
    return c;
}

// The game as process 1 reaps every child it starts: before and after F1's
// sound there is no zombie, and no more than the one reading process; Esc,
// its file gone meanwhile, then ends the game with status 0.
TEST(ProcessOne, TheGameReapsEveryChildItStarts) {
    if (!works("unshare -p -f --mount-proc true")) GTEST_SKIP() << "no rights here to make a PID namespace";
    Session session;
    installSound(session, longSound(milliseconds(300)));
    const fs::path program = session.folder() / "bin" / "morvaine";
    fs::create_directories(program.parent_path());
    fs::copy_file(MORVAINE_GAME, program, fs::copy_options::overwrite_existing);
    // unshare is the machine's own; the game in it goes through the emulator.
    session.launch(unshared({"-p", "-f", "--kill-child", "--mount-proc"}, program), session.displayEnvironment());
    ASSERT_EQ(waitForFrame(session, startFrames()[0]), "");
    const std::vector<pid_t> launched = childrenOf(session.game().pid());
    ASSERT_EQ(launched.size(), 1u) << "unshare started no game";
    const pid_t game = launched[0];

    const auto settled = [&] {
        // A child ending is reaped at the next look; give the look its time.
        std::this_thread::sleep_for(milliseconds(300));
        return countChildren(game);
    };
    const Children atStart = settled();
    EXPECT_EQ(atStart.zombies, 0);
    EXPECT_LE(atStart.all, 1);

    session.key("F1");
    ASSERT_TRUE(watchUntil(session, startFrames(), "starting picture").saw("starting picture"));
    const Children afterF1 = settled();
    EXPECT_EQ(afterF1.zombies, 0) << "after F1's sound";
    EXPECT_LE(afterF1.all, 1) << "after F1's sound";
    fs::remove(session.soundPath());
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end after Esc";
    EXPECT_EQ(session.game().exitCode(), 0) << session.gameErrors();
}

// With no /dev/null (a tmpfs over /dev in a mount namespace of the test's
// own), the libraries SDL loads still say nothing on standard error: here
// ALSA, which finds no sound card when F1's sound opens the audio device.
TEST(NoDevNull, TheLibrariesStayQuiet) {
    const std::string hide = "mount -t tmpfs tmpfs /dev && test ! -e /dev/null";
    if (!works("unshare -m sh -c '" + hide + "'")) GTEST_SKIP() << "no rights here to make a mount namespace";
    Session session;
    installSound(session, longSound(milliseconds(300)));
    const fs::path program = session.folder() / "bin" / "morvaine";
    fs::create_directories(program.parent_path());
    fs::copy_file(MORVAINE_GAME, program, fs::copy_options::overwrite_existing);
    // Whatever audio SDL finds by itself, not the tests' disk driver.
    session.launch(
        unshared({"-m", "--kill-child", "sh", "-c", hide + " && exec env -u SDL_AUDIODRIVER \"$@\"", "sh"}, program),
        session.displayEnvironment());
    ASSERT_EQ(waitForFrame(session, startFrames()[0]), "");
    session.key("F1");
    ASSERT_TRUE(watchUntil(session, startFrames(), "starting picture").saw("starting picture"));
    session.key("Escape");
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end after Esc";
    EXPECT_EQ(session.game().exitCode(), 0);
    EXPECT_EQ(session.gameErrors(), "");
}

}  // namespace
}  // namespace morvaine::window_test
