// The game started from a folder without its sound finds the sound beside
// the program, or in ../share/morvaine/ from the program's folder, as an
// installed game keeps it; F1 plays it from each place.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {
namespace {

struct Place {
    const char* what;
    const char* below;  // below the session's folder; the program is in bin/
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.what; }

class SoundPlace : public ::testing::TestWithParam<Place> {};

TEST_P(SoundPlace, F1PlaysTheSoundFoundThere) {
    const WavSound sound = shippedSound();
    Session session;
    const fs::path wav = session.folder() / GetParam().below / "audio" / "move.wav";
    fs::create_directories(wav.parent_path());
    fs::copy_file(MORVAINE_SOUND_FILE, wav);
    session.startGame();
    ASSERT_EQ(waitForFrame(session, {"power-on display", GameModel::powerOn(), {0}}), "");
    session.key("F1");
    EXPECT_EQ(waitForSoundWritten(session.audioOut(), sound), "");
}

INSTANTIATE_TEST_SUITE_P(Places, SoundPlace,
                         ::testing::Values(Place{"CurrentFolder", "run"}, Place{"BesideTheProgram", "bin"},
                                           Place{"ShareFolder", "share/morvaine"}),
                         [](const ::testing::TestParamInfo<Place>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace morvaine::window_test
