// Floods an X display with synthetic key presses through XTest, as a stuck
// or hostile input device would: each key-down is followed by its key-up,
// the keys taken in turn from the list.
//
//   key_flood DISPLAY KEYDOWNS_PER_SECOND SECONDS KEYSYM...
//
// Prints the number of key-downs sent and the rate reached.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s DISPLAY KEYDOWNS_PER_SECOND SECONDS KEYSYM...\n", argv[0]);
        return 2;
    }
    Display* x = XOpenDisplay(argv[1]);
    if (!x) {
        std::fprintf(stderr, "key_flood: can't open display %s\n", argv[1]);
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_flood: the display has no XTest\n");
        return 1;
    }
    const double rate = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    std::vector<unsigned int> codes;
    for (int i = 4; i < argc; ++i) {
        const KeySym sym = XStringToKeysym(argv[i]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x, sym);
        if (code == 0) {
            std::fprintf(stderr, "key_flood: no key for %s\n", argv[i]);
            return 1;
        }
        codes.push_back(code);
    }

    // Sent in slices of a millisecond, each catching up with the rate.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto length = std::chrono::duration<double>(seconds);
    long sent = 0;
    std::size_t next = 0;
    for (;;) {
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        if (elapsed >= length) break;
        const long due = static_cast<long>(elapsed.count() * rate);
        for (; sent < due; ++sent) {
            const unsigned int code = codes[next];
            next = (next + 1) % codes.size();
            XTestFakeKeyEvent(x, code, True, CurrentTime);
            XTestFakeKeyEvent(x, code, False, CurrentTime);
        }
        XFlush(x);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XSync(x, False);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%ld key-downs in %.2f s, %.0f a second\n", sent, took, static_cast<double>(sent) / took);
    XCloseDisplay(x);
    return 0;
}
