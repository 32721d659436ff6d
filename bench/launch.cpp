// Starts a program and records the moment it was started, for the start-up
// figure: usage `morvaine-bench-launch STAMP_FILE PROGRAM [ARG...]`. It
// writes "exec <CLOCK_MONOTONIC ns>" to STAMP_FILE, taking the time as the
// last thing before exec, and then becomes PROGRAM.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s STAMP_FILE PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    char line[64];
    const int n =
        std::snprintf(line, sizeof line, "exec %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    if (n <= 0 || write(fd, line, static_cast<size_t>(n)) != n) {
        std::perror(argv[1]);
        return 2;
    }
    execv(argv[2], argv + 2);
    std::fprintf(stderr, "%s: can't run %s: %s\n", argv[0], argv[2], std::strerror(errno));
    return 127;
}
