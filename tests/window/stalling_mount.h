// A mount whose reads hang, as a network share gone quiet does: the FUSE
// file system of tests/window/stalling_fs.py mounted on a folder, which
// then holds move.wav (the game's shipped sound); each read of it stalls
// for kStallSeconds before it answers.
#pragma once

#include <memory>
#include <string>

#include "tests/window/window_fixture.h"

namespace morvaine::window_test {

inline constexpr int kStallSeconds = 30;

class StallingMount {
public:
    // Mounts it; error() says why when it couldn't.
    StallingMount(const fs::path& mountPoint, const fs::path& log);
    ~StallingMount() { end(); }
    StallingMount(const StallingMount&) = delete;
    StallingMount& operator=(const StallingMount&) = delete;

    const std::string& error() const { return error_; }
    // Waits until a read of the file has started, and stalls.
    bool readStarted() const;
    // Ends the file system, which fails every read still waiting, and
    // unmounts it.
    void end();

private:
    fs::path mountPoint_, log_;
    std::unique_ptr<Child> server_;
    std::string error_;
    bool mounted_ = false;
};

// Skips the test on a machine that can't mount a FUSE file system.
#define SKIP_WITHOUT_FUSE() \
    if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "this machine has no /dev/fuse"

}  // namespace morvaine::window_test
