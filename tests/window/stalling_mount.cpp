/*
 * Starts a FUSE server as a child process, waits until its file system covers the given folder,
 * and later takes both down. The constructor puts a mount that doesn't come up into error_, so a
 * test must look there before it relies on the folder. readStarted() learns of reads from the log
 * whose path the server is given.
 */
#include "tests/window/stalling_mount.h"

#include <sys/stat.h>

#include <thread>

namespace morvaine::window_test {

StallingMount::StallingMount(const fs::path& mountPoint, const fs::path& log) : mountPoint_(mountPoint), log_(log) {
    fs::create_directories(mountPoint);
    Child::Options o;
    o.argv = {MORVAINE_SYSTEM_PYTHON, MORVAINE_STALLING_FS,          mountPoint.string(),
              MORVAINE_SOUND_FILE,    std::to_string(kStallSeconds), log.string()};
    o.env = environmentWithout({});
    o.err = log.string() + ".err";
    server_ = std::make_unique<Child>(o);
    mounted_ = true;
    struct stat parent {};
    ::stat(mountPoint.parent_path().c_str(), &parent);
    const TimePoint deadline = SteadyClock::now() + kEventually;
    for (;;) {
        struct stat here {};
        // A mounted folder has another device number than its parent.
        if (::stat(mountPoint.c_str(), &here) == 0 && here.st_dev != parent.st_dev) break;
        if (!server_->running() || SteadyClock::now() > deadline) {
            error_ = "the FUSE file system wasn't mounted: " + readFile(o.err);
            return;
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
}

void StallingMount::end() {
    if (!mounted_) return;
    mounted_ = false;
    // The server ends first; -z then detaches the folder even while files in it are still open.
    server_.reset();
    Child::Options o;
    o.argv = {MORVAINE_FUSERMOUNT, "-u", "-z", mountPoint_.string()};
    o.env = environmentWithout({});
    Child unmount(o);
    unmount.waitExit(kEventually);
}

bool StallingMount::readStarted() const {
    const TimePoint deadline = SteadyClock::now() + kEventually;
    while (readFile(log_).find("read") == std::string::npos) {
        if (SteadyClock::now() > deadline) return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

}  // namespace morvaine::window_test
