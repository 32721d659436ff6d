// The display server going away under the game: it says so in its own one
// line and ends with status 1, as when there is no display at start.
#include <gtest/gtest.h>

#include <thread>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct LostCase {
    const char* name;
    bool inPlay;
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class DisplayLost : public ::testing::TestWithParam<LostCase> {};

TEST_P(DisplayLost, OneLineOfTheGamesOwnAndStatus1) {
    Session session;
    session.startGame();
    const std::vector<Expected> frames{{"power-on display", GameModel::powerOn(), {0}},
                                       {"starting picture", GameModel::startingPicture(), {1}}};
    ASSERT_EQ(waitForFrame(session, frames[0]), "");
    if (GetParam().inPlay) {
        session.key("F1");
        ASSERT_TRUE(watchUntil(session, frames, "starting picture").saw("starting picture"));
        std::this_thread::sleep_for(milliseconds(300));
    }
    session.killServer();
    ASSERT_TRUE(session.game().waitExit(kEventually)) << "the game didn't end without its display";
    EXPECT_EQ(session.game().exitCode(), 1);
    EXPECT_EQ(session.gameErrors(), "morvaine: lost the display\n");
}

const LostCase kLost[] = {{"OnThePowerOnDisplay", false}, {"InPlay", true}};

INSTANTIATE_TEST_SUITE_P(Display, DisplayLost, ::testing::ValuesIn(kLost),
                         [](const ::testing::TestParamInfo<LostCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace morvaine::window_test
