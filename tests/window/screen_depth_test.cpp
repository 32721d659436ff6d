// On a screen whose colour depth the game can't draw on, it says so in one
// line and ends with status 1, rather than show an empty window.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

class UndrawableDepth : public ::testing::TestWithParam<int> {};

TEST_P(UndrawableDepth, OneLineOnStandardErrorAndStatus1) {
    Session session(Screen{kScreenWidth, kScreenHeight, GetParam()});
    Child::Options o;
    o.argv = builtProgramCommand(MORVAINE_GAME);
    o.env = session.displayEnvironment();
    o.cwd = session.runDir();
    o.out = session.folder() / "game.out";
    o.err = session.folder() / "game.err";
    Child game(o);
    ASSERT_TRUE(game.waitExit(kEventually)) << "the game went on at depth " << GetParam();
    EXPECT_EQ(game.exitCode(), 1);
    const std::string err = readFile(o.err);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "standard error:\n" << err;
    EXPECT_TRUE(err.starts_with("morvaine: ") && err.find("colour") != std::string::npos) << err;
    EXPECT_EQ(readFile(o.out), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, UndrawableDepth, ::testing::Values(8),
                         [](const ::testing::TestParamInfo<int>& p) { return "Bits" + std::to_string(p.param); });

}  // namespace
}  // namespace morvaine::window_test
