// The game's command line: --help and --version print and end; a wrong
// option or value says what is wrong in one line, then the usage, on
// standard error, and ends with status 2.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct Ran {
    int status = -1;
    std::string out, err;
};

// Runs the game with no display; its standard output to a file of the
// folder, or to the file given.
Ran runGame(const std::vector<std::string>& args, const fs::path& out = {}) {
    TempFolder folder;
    Child::Options o;
    o.argv = builtProgramCommand(MORVAINE_GAME);
    o.argv.insert(o.argv.end(), args.begin(), args.end());
    o.env = gameEnvironment();  // no display
    o.cwd = folder.path();
    o.out = out.empty() ? folder.path() / "out" : out;
    o.err = folder.path() / "err";
    Child game(o);
    EXPECT_TRUE(game.waitExit(kEventually));
    return {game.exitCode(), out.empty() ? readFile(o.out) : "", readFile(o.err)};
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
        // What would reach the terminal as an escape sequence is shown as
        // bytes; a long value is cut.
        {{"--scale", "\x1b[2J"}, "morvaine: --scale takes a whole number from 1 to 16, not '\\x1b[2J'"},
        {{"--bogus\x1b]0;owned\x07"}, "morvaine: unknown option '--bogus\\x1b]0;owned\\x07'"},
        {{"--scale=" + std::string(131000, '7')},
         "morvaine: --scale takes a whole number from 1 to 16, not '" + std::string(40, '7') + "...'"},
        {{"caf\xc3\xa9"}, "morvaine: unexpected argument 'caf\\xc3\\xa9'"},
    };
    for (const Case& c : cases) {
        const Ran r = runGame(c.args);
        EXPECT_EQ(r.status, 2) << c.firstLine;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine);
        EXPECT_EQ(r.err.substr(r.err.find('\n') + 1, kUsageStart.size()), kUsageStart) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
    }
}

// A text that could not be written (here to a full disk) is not a success.
TEST(CommandLine, HelpOrVersionThatCantBeWrittenEndsWithStatus1) {
    for (const char* option : {"--help", "--version"}) {
        const Ran r = runGame({option}, "/dev/full");
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "morvaine: can't write to standard output: No space left on device\n") << option;
    }
}

// The manual page's EXIT STATUS section names every status the game ends
// with, and the signals that end it with 0.
TEST(ManualPage, ExitStatusNamesEveryStatusAndTheEndingSignals) {
    TempFolder folder;
    Child::Options o;
    o.argv = {"/usr/bin/man", "--warnings", "-l", "-Tutf8", MORVAINE_MANUAL_PAGE};
    o.env = environmentWithout({"MANWIDTH", "MANPAGER", "PAGER"});
    o.env.push_back("MANWIDTH=80");
    o.out = folder.path() / "out";
    o.err = folder.path() / "err";
    Child man(o);
    ASSERT_TRUE(man.waitExit(kEventually));
    ASSERT_EQ(man.exitCode(), 0) << readFile(o.err);
    EXPECT_EQ(readFile(o.err), "");
    // man marks bold text with backspaces; the words are what counts.
    std::string page;
    for (const std::string raw = readFile(o.out); const char c : raw)
        if (c == '\b')
            page.pop_back();
        else
            page += c;
    // The section: its heading's line and the indented lines after it.
    std::istringstream lines(page);
    std::string section;
    bool in = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ') in = line == "EXIT STATUS";
        if (in) section += line + "\n";
    }
    ASSERT_NE(section, "") << page;
    for (const char* word : {"SIGTERM", "SIGINT", "SIGHUP", "Esc", "--help", "--version", "standard"})
        EXPECT_NE(section.find(word), std::string::npos) << "no \"" << word << "\" in:\n" << section;
    // Each status is the tag of a paragraph of its own.
    for (const char status : {'0', '1', '2'}) {
        // The tag, then the paragraph's first word on the same line.
        const std::string tag = std::string("\n       ") + status + "  ";
        const auto at = section.find(tag);
        const auto word = at == std::string::npos ? at : section.find_first_not_of(' ', at + tag.size());
        EXPECT_TRUE(word != std::string::npos && section[word] != '\n')
            << "no paragraph for status " << status << " in:\n"
            << section;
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
