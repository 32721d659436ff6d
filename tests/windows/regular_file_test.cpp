// Reading one regular file on Windows: bytes as they are on disk, and only
// from a file on a disk.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/runtime/regular_file.h"
#include "host/runtime/sound_file.h"

namespace morvaine {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string utf8(const fs::path& path) {
    const std::u8string s = path.u8string();
    return {s.begin(), s.end()};
}

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("morvaine-regular-file-" + std::to_string(GetCurrentProcessId()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(RegularFileTest, ReadsTheSoundWholeInBinaryMode) {
    const fs::path wav = MORVAINE_MOVE_WAV;
    const std::vector<unsigned char> expected = bytesOf(wav);
    ASSERT_EQ(expected.size(), 5336u);
    const auto bytes = readRegularFile(utf8(wav), 16u << 20);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, expected);
}

// Text mode stops at 0x1A and turns CR LF into LF; the bytes come back as
// they were written.
TEST_F(RegularFileTest, KeepsEndOfFileAndLineEndBytes) {
    const std::vector<unsigned char> written = {'R', 'I', 'F', 'F', 0x1A, '\r', '\n', 0x00, '\n', '\r', 0x1A, 0xFF};
    write(dir_ / "bytes.bin", written);
    EXPECT_EQ(readRegularFile(utf8(dir_ / "bytes.bin"), 1024), written);
}

TEST_F(RegularFileTest, ReadsANameThatIsNotAscii) {
    const fs::path name = dir_ / fs::path(u8"m\u00f6ve \u00e9t\u00e9.wav");
    write(name, {1, 2, 3});
    EXPECT_EQ(readRegularFile(utf8(name), 1024), (std::vector<unsigned char>{1, 2, 3}));
}

TEST_F(RegularFileTest, ReadsUpToTheLimitAndNothingAbove) {
    write(dir_ / "ten.bin", std::vector<unsigned char>(10, 7));
    EXPECT_EQ(readRegularFile(utf8(dir_ / "ten.bin"), 10), std::vector<unsigned char>(10, 7));
    EXPECT_FALSE(readRegularFile(utf8(dir_ / "ten.bin"), 9).has_value());
}

TEST_F(RegularFileTest, GivesNothingForWhatIsNotAFileWithBytes) {
    write(dir_ / "empty.wav", {});
    fs::create_directories(dir_ / "folder.wav");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"an empty file", utf8(dir_ / "empty.wav")},
        {"a folder", utf8(dir_ / "folder.wav")},
        {"a missing file", utf8(dir_ / "missing.wav")},
        {"the null device", "NUL"},
        {"the console", "CONIN$"},
        {"an empty path", ""},
        {"a path that is not UTF-8", std::string("\xff\xfe.wav")},
    };
    for (const auto& c : cases) EXPECT_FALSE(readRegularFile(c.path, 1024).has_value()) << c.what;
}

// A named pipe opens at once when its server listens and fails at once when
// every instance is taken; neither is read, and neither waits.
TEST_F(RegularFileTest, GivesNothingForANamedPipeAndDoesNotWait) {
    const std::string name = "\\\\.\\pipe\\morvaine-regular-file-" + std::to_string(GetCurrentProcessId());
    const HANDLE server =
        CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(readRegularFile(name, 1024).has_value()) << "a listening pipe";
    EXPECT_FALSE(readRegularFile(name, 1024).has_value()) << "a pipe with no free instance";
    CloseHandle(server);
}

// The search finds the file beside the program when the current folder has
// none, with the rules' backslash.
TEST_F(RegularFileTest, TheSoundSearchReadsBesideTheProgram) {
    fs::create_directories(dir_ / "audio");
    write(dir_ / "audio" / "move.wav", {9, 8, 7});
    const auto bytes = readSoundFile("audio\\move.wav", utf8(dir_));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<unsigned char>{9, 8, 7}));
}

}  // namespace
}  // namespace morvaine
