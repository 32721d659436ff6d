// The sound call against devices and files that would make it wait too
// long: a device that stops taking samples, sample rates no sound hardware
// plays, a sound of half an hour. Each case runs in a child process that the
// test kills if it hangs, so that a hang is a failure and not a stuck test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/runtime/wav_layout.h"
#include "host/sdl/sdl_sound.h"
#include "tests/support/test_folder.h"
#include "tests/support/wav_file.h"

namespace morvaine {
namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Runs body in a child process and hands back what it returned ("" when
// all went well), or nothing when it didn't end within the limit.
std::optional<std::string> inChild(std::chrono::seconds limit, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string result = body();
        std::size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        std::fflush(stdout);
        ::_exit(0);  // no SDL_Quit, no destructors: a device may be stuck
    }
    ::close(fds[1]);
    std::string result;
    const auto deadline = Steady::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(fds[0]);
            return std::nullopt;
        }
        char buf[512];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        result.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

double secondsSince(Steady::time_point t0) { return std::chrono::duration<double>(Steady::now() - t0).count(); }

// A PCM WAVE file: 8-bit mono samples at the given rate; the data chunk may
// declare another length than it holds.
std::vector<unsigned char> wav(std::uint32_t rate, const std::vector<unsigned char>& samples,
                               std::optional<std::uint32_t> declared = std::nullopt) {
    return test_support::wavFile({1, rate, 8}, samples, declared);
}

// Samples that never look like silence (0x80 for 8-bit).
std::vector<unsigned char> tone(std::size_t n) {
    std::vector<unsigned char> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = (i / 10) % 2 ? 0x20 : 0xE0;
    return s;
}

class SoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::freshTestFolder("morvaine-device-");
        fs::create_directories(dir_ / "audio");
        raw_ = dir_ / "out.raw";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void writeSound(const std::vector<unsigned char>& bytes) const {
        std::ofstream(dir_ / "audio" / "move.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // In the child: the disk audio driver writes the device's samples to `out`.
    std::string soundPath() const { return (dir_ / "audio" / "move.wav").string(); }
    static void useDiskAudio(const fs::path& out) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    }
    // Plays the sound file in a child on the disk driver; nullopt if the
    // call didn't return within the limit.
    std::optional<std::string> playInChild(std::chrono::seconds limit) const {
        const std::string path = soundPath();
        const fs::path out = raw_;
        return inChild(limit, [&]() -> std::string {
            useDiskAudio(out);
            SdlSound sound("");
            sound.playAndWait(path);
            return "";
        });
    }
    std::string raw() const {
        std::ifstream in(raw_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_, raw_;
};

// A device whose output nobody takes any more: SDL's disk driver writing
// into a named pipe whose reader stops reading, so that the device's own
// thread blocks for good once the pipe is full.
TEST_F(SoundDevice, ADeviceThatStopsTakingSamplesIsGivenUpAndNeverWaitedFor) {
    const fs::path pipe = dir_ / "device.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // open, never read
    ASSERT_GE(reader, 0);
    writeSound(wav(32000, tone(std::size_t{32000} * 30)));  // 30 s: far more than the pipe holds
    const std::string path = soundPath();

    const auto result = inChild(60s, [&]() -> std::string {
        useDiskAudio(pipe);
        std::string report;
        const auto t0 = Steady::now();
        {
            std::optional<SdlSound> sound(std::in_place, "");
            sound->playAndWait(path);
            const double first = secondsSince(t0);
            const auto t1 = Steady::now();
            sound->playAndWait(path);
            const double second = secondsSince(t1);
            const auto t2 = Steady::now();
            sound.reset();
            const double end = secondsSince(t2);
            char line[160];
            std::snprintf(line, sizeof line, "first call %.2f s, second %.2f s, end %.3f s; left behind: %s\n", first,
                          second, end, SdlSound::deviceLeftBehind() ? "yes" : "no");
            std::fputs(line, stdout);
            // The pipe holds 64 KiB, 2 s of this sound; the first call plays
            // into it until it is full and then gives up.
            if (first > 6) report += "the first call waited for a stuck device\n";
            if (second > 2) report += "the second call waited for the stuck device\n";
            if (end > 1) report += "the end waited for the stuck device\n";
            if (!SdlSound::deviceLeftBehind()) report += "the stuck device wasn't told of\n";
        }
        return report;
    });
    ::close(reader);
    ASSERT_TRUE(result.has_value()) << "the sound calls hung on the stuck device";
    EXPECT_EQ(*result, "");
}

// Sample rates outside 4 kHz .. 384 kHz are not played: no device is
// opened and the call returns at once, also for a 4 KB file at 1 Hz that
// would last more than an hour. Those at the edges play.
TEST_F(SoundDevice, OnlyRatesSoundHardwarePlaysArePlayed) {
    struct Case {
        std::uint32_t rate;
        bool played;
    };
    const Case cases[] = {{1, false},     {3999, false},   {4000, true},
                          {384000, true}, {384001, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        fs::remove_all(raw_);
        const std::vector<unsigned char> samples = tone(4000);
        writeSound(wav(c.rate, samples));
        const auto result = playInChild(20s);
        ASSERT_TRUE(result.has_value()) << c.rate << " Hz: the call didn't return";
        if (c.played) {
            const std::string got = raw();
            EXPECT_NE(got.find(std::string(samples.begin(), samples.end())), std::string::npos)
                << c.rate << " Hz: the samples didn't reach the device";
        } else {
            EXPECT_FALSE(fs::exists(raw_)) << c.rate << " Hz: a device was opened";
        }
    }
}

// A data chunk that declares more bytes than the file holds plays what the
// file holds; one that declares 4 GiB asks for no 4 GiB.
TEST_F(SoundDevice, ADataChunkLongerThanTheFileIsCutToIt) {
    const std::vector<unsigned char> samples = tone(2000);
    for (const std::uint32_t declared : {2001u, 0x7FFFFFF0u, 0xFFFFFFF0u}) {
        const std::optional<WavLayout> layout = readWavLayout(wav(8000, samples, declared));
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->dataSize, 2000u) << "the bytes to play";
        fs::remove_all(raw_);
        writeSound(wav(8000, samples, declared));
        const auto result = playInChild(20s);
        ASSERT_TRUE(result.has_value());
        EXPECT_NE(raw().find(std::string(samples.begin(), samples.end())), std::string::npos) << declared;
    }
}

// A legal 16 MiB file at 8 kHz, 8-bit (35 minutes) plays its first 10 s and
// the call then returns.
TEST_F(SoundDevice, ASoundLongerThanTenSecondsPlaysTenSeconds) {
    const std::vector<unsigned char> samples = tone((16u << 20) - 44);
    writeSound(wav(8000, samples));
    const std::string path = soundPath();
    const fs::path out = raw_;
    const auto result = inChild(60s, [&]() -> std::string {
        useDiskAudio(out);
        SdlSound sound("");
        const auto t0 = Steady::now();
        sound.playAndWait(path);
        std::printf("the call took %.2f s\n", secondsSince(t0));
        return "";
    });
    ASSERT_TRUE(result.has_value()) << "the call didn't return";
    const std::string got = raw();
    const std::size_t tenSeconds = 8000 * static_cast<std::size_t>(kLongestSound.count());
    const auto at = got.find(std::string(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(tenSeconds)));
    ASSERT_NE(at, std::string::npos) << "the first 10 s didn't reach the device";
    const std::string rest = got.substr(at + tenSeconds);
    EXPECT_EQ(rest.find_first_not_of('\x80'), std::string::npos) << "more than 10 s of the sound was played";
}

}  // namespace
}  // namespace morvaine
