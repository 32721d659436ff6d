// The command line as the desktop and the Windows programs read it: each
// argument list and what it asks for, the scale it names, or the one line
// that says what is wrong, with what it quotes made printable and cut.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/shell/command_line.h"

namespace morvaine {
namespace {

using Action = CommandLine::Action;

// Runs parseCommandLine over a table of argument lists and compares the action, the scale and the
// problem text with what the row expects. A row is a LineCase, which the parameterised test takes
// whole, so a new case needs just a new row. A separate test checks the usage text for its first
// line, its options and its closing newline.
struct LineCase {
    // Also becomes the end of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* what;
    std::vector<std::string> args;
    Action action;
    // Empty when no scale is to be reported, which includes the rows where a scale is read before
    // --help or before a wrong argument.
    std::optional<int> scale;
    std::string problem;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsTheArguments) {
    const LineCase& c = GetParam();
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.scale, c.scale);
    EXPECT_EQ(line.problem, c.problem);
}

// Ends with the opening quote; a row adds the value as echoed and the closing quote, as in kRange
// + "17'".
const std::string kRange = "--scale takes a whole number from 1 to 16, not '";

// Arguments are read from left to right and the first help, version or error decides: "--help
// --bogus" is Help, "--bogus --help" is Wrong. A repeated scale replaces the one before. Echoed
// text is escaped and cut: the 62-byte option keeps 40 bytes, the two dashes and 38 letters, then
// "...". The 20-digit scale is more than 64 bits can hold, yet gets the same range message as 17.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"Nothing", {}, Action::Play, {}, ""}, LineCase{"Help", {"--help"}, Action::Help, {}, ""},
        LineCase{"ShortHelp", {"-h"}, Action::Help, {}, ""},
        LineCase{"Version", {"--version"}, Action::Version, {}, ""},
        LineCase{"HelpWinsOverWhatFollows", {"--help", "--bogus"}, Action::Help, {}, ""},
        LineCase{"WhatComesFirstIsWrong", {"--bogus", "--help"}, Action::Wrong, {}, "unknown option '--bogus'"},
        LineCase{"ScaleApart", {"--scale", "3"}, Action::Play, 3, ""},
        LineCase{"ScaleJoined", {"--scale=16"}, Action::Play, 16, ""},
        LineCase{"ScaleOne", {"--scale", "1"}, Action::Play, 1, ""},
        LineCase{"TheLastScaleCounts", {"--scale", "2", "--scale=4"}, Action::Play, 4, ""},
        LineCase{"ScaleThenHelp", {"--scale", "2", "--help"}, Action::Help, {}, ""},
        LineCase{"ScaleZero", {"--scale", "0"}, Action::Wrong, {}, kRange + "0'"},
        LineCase{"ScaleAboveTheLargest", {"--scale", "17"}, Action::Wrong, {}, kRange + "17'"},
        LineCase{"ScaleNegative", {"--scale=-2"}, Action::Wrong, {}, kRange + "-2'"},
        LineCase{"ScaleWithAPlus", {"--scale", "+2"}, Action::Wrong, {}, kRange + "+2'"},
        LineCase{"ScaleWithSpace", {"--scale", " 2"}, Action::Wrong, {}, kRange + " 2'"},
        LineCase{"ScaleWithATail", {"--scale", "2x"}, Action::Wrong, {}, kRange + "2x'"},
        LineCase{"ScaleFraction", {"--scale=1.5"}, Action::Wrong, {}, kRange + "1.5'"},
        LineCase{"ScaleEmpty", {"--scale="}, Action::Wrong, {}, kRange + "'"},
        LineCase{"ScaleTooLongToBeANumber",
                 {"--scale", "99999999999999999999"},
                 Action::Wrong,
                 {},
                 kRange + "99999999999999999999'"},
        LineCase{"ScaleWithNoValue", {"--scale"}, Action::Wrong, {}, "--scale needs a whole number from 1 to 16"},
        LineCase{"ScaleValueAnEscape", {"--scale", "\x1b[2J"}, Action::Wrong, {}, kRange + "\\x1b[2J'"},
        LineCase{"UnknownOption", {"--fullscreen"}, Action::Wrong, {}, "unknown option '--fullscreen'"},
        LineCase{"UnknownShortOption", {"-s"}, Action::Wrong, {}, "unknown option '-s'"},
        LineCase{"AnArgument", {"game.sav"}, Action::Wrong, {}, "unexpected argument 'game.sav'"},
        LineCase{"AnArgumentAfterAScale", {"--scale", "2", "3"}, Action::Wrong, {}, "unexpected argument '3'"},
        LineCase{"AnEmptyArgument", {""}, Action::Wrong, {}, "unexpected argument ''"},
        LineCase{"AnOptionWithATerminalsBell", {"--x\a"}, Action::Wrong, {}, "unknown option '--x\\x07'"},
        LineCase{"ALongOptionCut",
                 {"--" + std::string(60, 'a')},
                 Action::Wrong,
                 {},
                 "unknown option '--" + std::string(38, 'a') + "...'"}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.what); });

TEST(Usage, NamesTheProgramEachOptionAndTheLargestScale) {
    // The name passed in must show up in the first line, which is compared exactly; the other
    // parts may stand anywhere in the text.
    const std::string text = usage("morvaine");
    EXPECT_TRUE(text.starts_with("usage: morvaine [--scale N] [--help] [--version]\n")) << text;
    for (const char* part : {"  --scale N", "(1 to 16)", "  --help", "  --version", "Esc quits"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace morvaine
