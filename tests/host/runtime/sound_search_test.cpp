// Where the move sound is looked for: the current folder, beside the
// program, then ../share/morvaine/ from the program's folder; the first
// place that holds it wins.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/runtime/sound_file.h"
#include "tests/support/test_folder.h"

namespace morvaine {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh tree where `here` is the current folder and `prefix/bin` stands for
// the program's folder. The current folder belongs to the whole process, so it is saved before the
// change and put back afterwards.
class SoundSearch : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::freshTestFolder("morvaine-search-");
        fs::create_directories(dir_ / "here");
        fs::create_directories(dir_ / "prefix" / "bin");
        previous_ = fs::current_path();
        fs::current_path(dir_ / "here");
    }
    void TearDown() override {
        // Leave the tree before deleting it: later tests would otherwise start in a folder that is
        // gone, and some systems refuse to remove the current folder.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    std::string programDir() const { return (dir_ / "prefix" / "bin").string(); }
    // The three places, in the order they are looked in.
    std::array<fs::path, 3> places() const {
        return {dir_ / "here" / "audio" / "move.wav", dir_ / "prefix" / "bin" / "audio" / "move.wav",
                dir_ / "prefix" / "share" / "morvaine" / "audio" / "move.wav"};
    }
    fs::path dir_, previous_;
};

TEST_F(SoundSearch, TheFirstPlaceThatHoldsTheFileWins) {
    const std::array<std::string, 3> contents{"current folder", "beside the program", "share/morvaine"};
    // Every choice of places holding a file, as the bits of `held`.
    for (unsigned held = 0; held < 8; ++held) {
        // Each round clears and refills the three places, so nothing is left over from the round
        // before; remove_all accepts a path that doesn't exist. With held = 5 (binary 101) the
        // current folder and the share folder hold a file.
        for (std::size_t i = 0; i < 3; ++i) {
            fs::remove_all(places()[i]);
            if (held & (1u << i)) {
                fs::create_directories(places()[i].parent_path());
                // The unnamed stream closes at the end of this statement, so the text is written
                // out before readSoundFile opens the file.
                std::ofstream(places()[i], std::ios::binary) << contents[i];
            }
        }
        const auto bytes = readSoundFile("audio\\move.wav", programDir());
        if (held == 0) {
            EXPECT_FALSE(bytes.has_value());
            continue;
        }
        // The lowest set bit is the earliest place: 6 (binary 110) gives 1, beside the program.
        // __builtin_ctz is undefined for 0, which is why that round has already ended above.
        const std::size_t first = static_cast<std::size_t>(__builtin_ctz(held));
        ASSERT_TRUE(bytes.has_value()) << "held: " << held;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), contents[first]) << "held: " << held;
    }
}

TEST_F(SoundSearch, TheShareFolderIsFoundFromTheProgramsFolderWhereverTheTreeIs) {
    // A tree moved elsewhere: only the program's folder tells where it is.
    const fs::path moved = dir_ / "moved" / "usr";
    fs::create_directories(moved / "games");
    fs::create_directories(moved / "share" / "morvaine" / "audio");
    std::ofstream(moved / "share" / "morvaine" / "audio" / "move.wav", std::ios::binary) << "moved";
    // The folder is `games` rather than `bin`, and ends in a slash, unlike programDir().
    const auto bytes = readSoundFile("audio\\move.wav", (moved / "games").string() + "/");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "moved");
}

TEST(SoundSearchPaths, AreInOrderAndAnAbsolutePathIsLookedForOnlyThere) {
    // The expected paths keep `..` as text, since they are compared as strings and no file has to
    // exist.
    EXPECT_EQ(soundSearchPaths("audio\\move.wav", "/opt/x/bin/"),
              (std::vector<std::string>{"audio/move.wav", "/opt/x/bin/audio/move.wav",
                                        "/opt/x/bin/../share/morvaine/audio/move.wav"}));
    EXPECT_EQ(soundSearchPaths("audio\\move.wav", "/opt/x/bin"), soundSearchPaths("audio\\move.wav", "/opt/x/bin/"));
    EXPECT_EQ(soundSearchPaths("/tmp/move.wav", "/opt/x/bin/"), std::vector<std::string>{"/tmp/move.wav"});
    // With no program folder known, just the path from the current folder remains.
    EXPECT_EQ(soundSearchPaths("audio\\move.wav", ""), std::vector<std::string>{"audio/move.wav"});
}

}  // namespace
}  // namespace morvaine
