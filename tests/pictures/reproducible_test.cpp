// The generator remakes the committed pictures exactly.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "expected_pictures.h"
#include "tests/support/built_program.h"

namespace picturetest {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the comparison to exact bytes. A file that can't be opened reads as an empty
// string, so the test checks that both files exist first.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) names.insert(entry.path().filename().string());
    return names;
}

std::string joined(const std::set<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

TEST(PictureGenerator, RemakesTheCommittedPicturesByteForByte) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and fresh
    // is taken from pattern only afterwards.
    std::string pattern = (fs::temp_directory_path() / "morvaine-pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path fresh = pattern;
    const fs::path committed = MORVAINE_PICTURE_DIR;

    const std::string command = morvaine::test_support::builtProgramShellCommand(MORVAINE_PICTUREGEN, {fresh.string()});
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The union of both folders and the expected names. A picture absent from both folders is
    // still looked at and lands in notMade and notCommitted, and a stray committed file shows up
    // as not made.
    std::set<std::string> names = filesIn(committed);
    names.merge(filesIn(fresh));
    for (const ExpectedSprite& s : kExpectedSprites) names.insert(std::string(s.file));
    names.insert(std::string(kBackgroundFile));

    std::set<std::string> notMade, notCommitted, differing;
    for (const std::string& n : names) {
        const bool made = fs::exists(fresh / n), kept = fs::exists(committed / n);
        if (!made) notMade.insert(n);
        if (!kept) notCommitted.insert(n);
        // Only files present on both sides are compared, so a missing one isn't also listed as
        // differing.
        if (made && kept && contents(fresh / n) != contents(committed / n)) differing.insert(n);
    }
    // The sets already hold the results, so the folder can go before the expectations report them.
    fs::remove_all(fresh);
    EXPECT_TRUE(differing.empty()) << "differ from the committed files: " << joined(differing);
    EXPECT_TRUE(notMade.empty()) << "not made by the generator: " << joined(notMade);
    EXPECT_TRUE(notCommitted.empty()) << "missing from scene/pictures: " << joined(notCommitted);
}

}  // namespace
}  // namespace picturetest
