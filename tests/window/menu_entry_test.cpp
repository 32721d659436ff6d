// The menu entry as a desktop's launcher uses it: installed by the install
// step (cmake --install) with a prefix of the test's own, it names the
// installed program by its full path, and GLib's launcher (gio launch)
// starts the game from it with a PATH that holds neither the install's
// folder nor /usr/games, as root's or systemd's doesn't.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

std::string execLine(const fs::path& entry) {
    std::istringstream in(readFile(entry));
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("Exec=")) return line;
    return "";
}

TEST(MenuEntry, TheInstalledEntryStartsTheGameWithoutTheGamesFolderInPath) {
    Session session;
    const fs::path prefix = session.folder() / "installed" / "usr";
    Child::Options install;
    install.argv = {MORVAINE_CMAKE, "--install", MORVAINE_BUILD_DIR, "--prefix", prefix.string()};
    install.env = environmentWithout({"DESTDIR"});
    install.out = session.folder() / "install.out";
    install.err = session.folder() / "install.err";
    {
        Child installing(install);
        ASSERT_TRUE(installing.waitExit(kEventually));
        ASSERT_EQ(installing.exitCode(), 0) << readFile(install.err);
    }
    const fs::path entry = prefix / "share/applications/morvaine.desktop";
    ASSERT_EQ(execLine(entry), "Exec=" + (prefix / "bin/morvaine").string());
    if (underEmulator())
        GTEST_SKIP() << "the launcher starts the program by its path, which takes binfmt_misc for another machine's "
                        "program, and this one has none";

    std::vector<std::string> env = environmentWithout({"PATH"});
    for (const std::string& e : session.displayEnvironment())
        if (!e.starts_with("PATH=")) env.push_back(e);
    env.push_back("PATH=/usr/bin:/bin");
    session.launch({MORVAINE_GIO, "launch", entry.string()}, env);
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    session.key("Escape");
    const TimePoint deadline = SteadyClock::now() + kEventually;
    while (!session.windowGone() && SteadyClock::now() < deadline) std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(session.windowGone()) << "Esc didn't end the game started from the menu entry";
}

}  // namespace
}  // namespace morvaine::window_test
