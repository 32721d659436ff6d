// The game's command line: --help and --version print and end; a wrong
// option or value says what is wrong in one line, then the usage, on
// standard error, and ends with status 2.
#include <gtest/gtest.h>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

Ran runGame(const std::vector<std::string>& args) {
    TempFolder folder;
    Child::Options o;
    o.argv = {MORVAINE_GAME};
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.env = gameEnvironment();  // no display
    o.cwd = folder.path();
    o.out = folder.path() / "out";
    o.err = folder.path() / "err";
    Child game(o);
    EXPECT_TRUE(game.waitExit(kEventually));
    return {game.exitCode(), readFile(o.out), readFile(o.err)};
}

const std::string kUsageStart = "usage: morvaine [--scale N] [--help] [--version]\n";

TEST(CommandLine, HelpPrintsTheUsage) {
    for (const char* option : {"--help", "-h"}) {
        const Ran r = runGame({option});
        EXPECT_EQ(r.status, 0) << option;
        EXPECT_TRUE(r.out.starts_with(kUsageStart)) << r.out;
        EXPECT_NE(r.out.find("--scale N"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(CommandLine, VersionPrintsTheProjectsVersion) {
    const Ran r = runGame({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "morvaine " MORVAINE_PROJECT_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, AWrongOptionSaysWhatInOneLineThenTheUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--bogus"}, "morvaine: unknown option '--bogus'"},
        {{"level3"}, "morvaine: unexpected argument 'level3'"},
        {{"--scale"}, "morvaine: --scale needs a whole number from 1 to 16"},
        {{"--scale", "0"}, "morvaine: --scale takes a whole number from 1 to 16, not '0'"},
        {{"--scale", "17"}, "morvaine: --scale takes a whole number from 1 to 16, not '17'"},
        {{"--scale=2x"}, "morvaine: --scale takes a whole number from 1 to 16, not '2x'"},
        {{"--scale", "-1"}, "morvaine: --scale takes a whole number from 1 to 16, not '-1'"},
    };
    for (const Case& c : cases) {
        const Ran r = runGame(c.args);
        EXPECT_EQ(r.status, 2) << c.firstLine;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
        EXPECT_EQ(r.err.substr(r.err.find('\n') + 1, kUsageStart.size()), kUsageStart) << r.err;
    }
}

TEST(CommandLine, AGoodScaleGoesOnToOpenTheWindow) {
    // With no display, reaching the window is seen as the display's error.
    for (const auto& args : {std::vector<std::string>{"--scale", "2"}, std::vector<std::string>{"--scale=16"}}) {
        const Ran r = runGame(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_TRUE(r.err.starts_with("morvaine: no display")) << r.err;
    }
}

}  // namespace
}  // namespace morvaine::window_test
