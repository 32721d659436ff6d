// Finding, reading and playing the move sound; bad files play nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "host/runtime/sound_file.h"
#include "host/sdl/sdl_sound.h"
#include "tests/support/test_folder.h"

namespace morvaine {
namespace {

namespace fs = std::filesystem;

// Checks where the sound file is looked up, which files are refused and what playing one does,
// using real files in a fresh folder. The fixture makes two places to look in: "here", which
// becomes the current folder, and "beside", which is handed over as the program's folder.
// DiskAudio builds on it and plays through SDL's disk driver, so the samples can be read back from
// raw_, and a missing raw_ shows that no device was opened.
class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::freshTestFolder("morvaine-sound-");
        fs::create_directories(dir_ / "here" / "audio");
        fs::create_directories(dir_ / "beside" / "audio");
        previous_ = fs::current_path();
        fs::current_path(dir_ / "here");
    }
    void TearDown() override {
        // The current folder belongs to the whole process, so it is put back before the test
        // folder is deleted; otherwise later tests would start in a folder that is gone.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    static void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string beside() const { return (dir_ / "beside").string(); }
    static std::string moveWav() { return read(MORVAINE_MOVE_WAV); }

    fs::path dir_, previous_;
};

TEST_F(SoundFolder, TheRulesPathIsReadFromTheCurrentFolderThenBesideTheProgram) {
    EXPECT_EQ(hostPath("audio\\move.wav"), "audio/move.wav");
    EXPECT_FALSE(readSoundFile("audio\\move.wav", beside()).has_value());
    write(dir_ / "beside" / "audio" / "move.wav", "beside");
    EXPECT_EQ(readSoundFile("audio\\move.wav", beside()).value(),
              std::vector<unsigned char>({'b', 'e', 's', 'i', 'd', 'e'}));
    // Both copies exist from here on. "here" has 4 bytes and "beside" 6, so the size alone tells
    // that the current folder's copy won.
    write(dir_ / "here" / "audio" / "move.wav", "here");
    EXPECT_EQ(readSoundFile("audio\\move.wav", beside())->size(), 4u);
}

TEST_F(SoundFolder, OnlyARegularFileWithBytesIsRead) {
    const fs::path wav = dir_ / "here" / "audio" / "move.wav";
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"missing", [](const fs::path&) {}},
        {"empty", [](const fs::path& p) { write(p, ""); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a named pipe nobody writes to", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"too large", [](const fs::path& p) { write(p, std::string(2000, 'x')); }},
    };
    for (const Case& c : cases) {
        // The cases share one path, so what the last one left must go first. Without this, the
        // "too large" case would open the named pipe for writing and block, as nobody reads it.
        fs::remove_all(wav);
        c.make(wav);
        // The last argument caps the size: the 2000-byte file is over the 1000 given here.
        EXPECT_FALSE(readSoundFile("audio\\move.wav", "", 1000).has_value()) << c.what;
    }
}

// Plays into SDL's disk audio driver, which writes the device's samples to a file.
class DiskAudio : public SoundFolder {
protected:
    void SetUp() override {
        // The base class has to run first, since raw_ is built from the dir_ it sets.
        SoundFolder::SetUp();
        raw_ = dir_ / "out.raw";
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
    }
    // Seconds the call took.
    double play() {
        // Made before the clock starts, so the time covers playAndWait and not the setting up of
        // the object.
        SdlSound sound(beside());
        const auto t0 = std::chrono::steady_clock::now();
        sound.playAndWait("audio\\move.wav");
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    fs::path raw_;
};

TEST_F(DiskAudio, TheCallReturnsWhenTheSoundHasPlayedToItsEnd) {
    const std::string wav = moveWav();
    write(dir_ / "here" / "audio" / "move.wav", wav);
    const double took = play();
    // The sound's samples: a 44-byte header, then 16-bit mono at 22050 Hz.
    const std::string samples = wav.substr(44);
    // Bytes / 2 per sample / 22050 per second: 44100 bytes of samples would last 1 s. The check
    // below allows the call to be 2 ms short of this.
    const double length = static_cast<double>(samples.size()) / 2 / 22050;
    EXPECT_GE(took, length - 0.002);
    const std::string out = read(raw_);
    // The samples must appear as one unbroken run, but the device may have written other bytes
    // before or after them.
    EXPECT_NE(out.find(samples), std::string::npos) << "every sample reached the device";
}

TEST_F(DiskAudio, AFileThatCantBePlayedPlaysNothingAndMakesNoWait) {
    const std::string wav = moveWav();
    const fs::path path = dir_ / "here" / "audio" / "move.wav";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated in the header", wav.substr(0, 30)},
        {"not a WAV", "just some text, not a sound\n"},
        {"a header with no samples", wav.substr(0, 44)},
    };
    for (const Case& c : cases) {
        // An output file left by an earlier case would look like a device opened by this one.
        fs::remove_all(raw_);
        write(path, c.bytes);
        play();
        EXPECT_FALSE(fs::exists(raw_)) << c.what << ": no audio device was opened";
    }
    for (const bool folder : {true, false}) {
        // The path still holds the last case's file, or the folder from the first round, and
        // mkfifo fails on a path that exists.
        fs::remove_all(path);
        fs::remove_all(raw_);
        if (folder)
            fs::create_directory(path);
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        play();
        EXPECT_FALSE(fs::exists(raw_)) << (folder ? "a folder" : "a named pipe");
    }
}

}  // namespace
}  // namespace morvaine
