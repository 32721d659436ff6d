// morvaine-replay: runs a script of timed key-downs through the game on the
// virtual clock and prints every change of a sprite's visible flag.
//
//   morvaine-replay [--until MS] [--sound-ms MS] [--frame MS:FILE.png]... SCRIPT
//
// Options go before or after the script; --help tells all.
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime/wav_layout.h"
#include "host/shell/printable.h"
#include "replay.h"
#include "scene/decoding/picture_decoder.h"

namespace {

// Converts the frame row by row into an 8-bit RGB file. The frame must hold kClientWidth *
// kClientHeight pixels, as its size is not checked here. A false result may leave an incomplete
// file behind.
bool writePng(const std::string& path, const std::vector<std::uint32_t>& frame) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, morvaine::kClientWidth, morvaine::kClientHeight, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(morvaine::kClientWidth * 3);
        for (int y = 0; y < morvaine::kClientHeight; ++y) {
            for (int x = 0; x < morvaine::kClientWidth; ++x) {
                const std::uint32_t p = frame[static_cast<std::size_t>(y * morvaine::kClientWidth + x)];
                // A pixel is 0xFFRRGGBB and each cast keeps the lowest eight bits, so 0xFF123456
                // becomes the bytes 0x12, 0x34, 0x56 and the top byte is dropped.
                row[static_cast<std::size_t>(x * 3)] = static_cast<png_byte>(p >> 16);
                row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<png_byte>(p >> 8);
                row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    // Also reached when creating either struct failed; libpng accepts pointers to null here.
    png_destroy_write_struct(&png, &info);
    // fclose comes first in the expression so that the file is closed even when ok is false. Its
    // result counts because buffered bytes may reach the disk only now, and a full disk would show
    // up here.
    return std::fclose(f) == 0 && ok;
}

// The limits and key names come from the same constants and table that the parsers use, so the
// help follows when they change. The arguments must stay in the order of the % fields, and the
// casts match their types.
void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: morvaine-replay [OPTION]... SCRIPT [OPTION]...\n"
                 "Plays SCRIPT's timed key-downs through the game on the virtual clock and prints\n"
                 "every change of a sprite's visible flag, in the order the handlers make them:\n"
                 "\"1600 show Fish1(1)\".\n"
                 "\n"
                 "  --until MS           run to MS (by default to the last key-down)\n"
                 "  --sound-ms MS        each sound plays MS milliseconds, at most %lld (0 unless told)\n"
                 "  --frame MS:FILE.png  write the frame as it stands at MS to FILE.png; may be repeated\n"
                 "  --help               print this and exit\n"
                 "\n"
                 "SCRIPT has one key-down a line: the milliseconds since start, a key and an\n"
                 "optional modifier mask (1 Shift, 2 Ctrl, 4 Alt, added up). A key is one of\n"
                 "%s, or a virtual-key number from %llu to %llu. Times never go\n"
                 "back; '#' starts a comment.\n"
                 "A key-down in the same millisecond as a due tick comes after the tick, as the\n"
                 "virtual run has it; the real game takes events in the order they happen.\n"
                 "Times are whole milliseconds from 0 to %llu.\n"
                 "\n"
                 "SCRIPT is a regular file or a pipe (/dev/stdin for standard input), and\n"
                 "a line of it at most %zu bytes.\n"
                 "\n"
                 "Exit status: 0 played, 1 a file could not be read or written (a folder or a\n"
                 "device is not read), 2 a bad option, value or script line (one line on\n"
                 "stderr names it).\n",
                 static_cast<long long>(std::chrono::milliseconds(morvaine::kLongestSound).count()),
                 morvaine::scriptKeyNames().c_str(), static_cast<unsigned long long>(morvaine::kLowestKeyCode),
                 static_cast<unsigned long long>(morvaine::kHighestKeyCode),
                 static_cast<unsigned long long>(morvaine::kLatestScriptMs), morvaine::kLongestScriptLine);
}

// One line naming what is wrong, and exit status 2.
int refuse(const std::string& what) {
    std::fprintf(stderr, "morvaine-replay: %s (morvaine-replay --help tells more)\n", what.c_str());
    return 2;
}

// A file's name may be longer than a word and is cut later.
constexpr std::size_t kMostEchoedName = 256;

// What the command line quotes: printable and cut, as the game's own does.
std::string quoted(const std::string& text) { return "\"" + morvaine::printable(text) + "\""; }

// The script, when it is a regular file or a pipe; otherwise nothing and
// why. A folder or a device (/dev/zero, a terminal) is never read.
std::optional<std::string> scriptFault(const std::string& path) {
    // stat follows links and does not open anything, so a named pipe is not touched yet.
    // /dev/stdin is judged by what stands behind it: a redirected file or a pipe passes, a
    // terminal does not.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        return S_ISDIR(st.st_mode) ? "a folder, not a script" : "not a regular file or a pipe";
    return std::nullopt;
}

// Each --frame is stored twice: its time in options.frameTimes, which tells replay() when to draw,
// and its file in frameFiles, where main's sink finds it again by that time.
struct CommandLine {
    std::string script;
    morvaine::ReplayOptions options;
    // A multimap, so two --frame options for the same millisecond keep both of their files.
    std::multimap<std::uint64_t, std::string> frameFiles;
};

// Reads the command line into line; on a fault, the message.
std::optional<std::string> readCommandLine(int argc, char** argv, CommandLine& line) {
    const std::uint64_t longestSoundMs =
        static_cast<std::uint64_t>(std::chrono::milliseconds(morvaine::kLongestSound).count());
    const std::string latest = std::to_string(morvaine::kLatestScriptMs);
    // A flag rather than a test for an empty name, so an empty argument also counts as the one
    // script.
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Whatever starts with '-' is taken as an option, so a script called "-x" has to be given
        // as "./-x".
        if (!arg.starts_with("-")) {
            if (haveScript) return "one script only, but " + quoted(line.script) + " and " + quoted(arg);
            line.script = arg;
            haveScript = true;
            continue;
        }
        if (arg != "--until" && arg != "--sound-ms" && arg != "--frame") return "unknown option " + quoted(arg);
        if (i + 1 >= argc) return arg + " needs a value";
        // The next argument is the value whatever it looks like: in "--until --frame" the value is
        // "--frame", which then fails as a number.
        const std::string value = argv[++i];
        std::uint64_t ms = 0;
        if (arg == "--until") {
            if (!morvaine::parseWholeNumber(value, morvaine::kLatestScriptMs, ms))
                return "--until " + quoted(value) + ": not whole milliseconds from 0 to " + latest;
            line.options.until = ms;
        } else if (arg == "--sound-ms") {
            if (!morvaine::parseWholeNumber(value, longestSoundMs, ms))
                return "--sound-ms " + quoted(value) + ": not whole milliseconds from 0 to " +
                       std::to_string(longestSoundMs);
            line.options.soundMs = ms;
        } else {
            // Split at the first colon, so the file name may hold more of them: "1600:a:b.png"
            // gives 1600 and "a:b.png". With nothing before the colon the time is empty, which
            // parseWholeNumber refuses.
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos || colon + 1 == value.size())
                return "--frame " + quoted(value) + ": not MS:FILE.png";
            if (!morvaine::parseWholeNumber(std::string_view(value).substr(0, colon), morvaine::kLatestScriptMs, ms))
                return "--frame " + quoted(value) + ": the time is not whole milliseconds from 0 to " + latest;
            line.options.frameTimes.push_back(ms);
            line.frameFiles.emplace(ms, value.substr(colon + 1));
        }
    }
    if (!haveScript) return std::string("no script given");
    return std::nullopt;
}

}  // namespace

// Checks everything it can before the game runs: options, the kind of script file, every script
// line, then the frame times. A mistake in the last line of a script therefore stops the program
// before a single change is printed.
int main(int argc, char** argv) {
    // Looked for ahead of the real parsing, so --help wins wherever it stands, even after a bad
    // option or in the place of a value.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            printUsage(stdout);
            return 0;
        }
    CommandLine line;
    if (const auto fault = readCommandLine(argc, argv, line)) return refuse(*fault);
    // For messages only; the file is opened under the name as it was given.
    const std::string scriptName = morvaine::printable(line.script, kMostEchoedName);
    std::optional<std::string> fault = scriptFault(line.script);
    std::ifstream script;
    if (!fault) {
        script.open(line.script, std::ios::binary);
        if (!script) fault = std::strerror(errno);
    }
    if (fault) {
        std::fprintf(stderr, "morvaine-replay: can't read %s: %s\n", scriptName.c_str(), fault->c_str());
        return 1;
    }
    std::string error;
    const auto events = morvaine::parseScript(script, error);
    if (!events) return refuse(scriptName + ": " + error);
    // A frame after the end of the run would never be drawn.
    const std::uint64_t end = std::max(line.options.until.value_or(0), events->empty() ? 0 : events->back().ms);
    for (const std::uint64_t ms : line.options.frameTimes)
        if (ms > end)
            return refuse("--frame at " + std::to_string(ms) + " comes after the end of the run, " +
                          std::to_string(end) + "; --until sets the end");
    auto pictures = std::make_unique<morvaine::ScenePictures>();
    if (!morvaine::decodeScenePictures(*pictures, error)) {
        std::fprintf(stderr, "morvaine-replay: %s\n", error.c_str());
        return 1;
    }
    // A frame that can't be written does not stop the run: the flag changes and the other frames
    // still come out, and the failure shows in the exit status.
    bool written = true;
    morvaine::replay(*events, line.options, *pictures, std::cout,
                     [&](std::uint64_t ms, const std::vector<std::uint32_t>& frame) {
                         const auto [first, last] = line.frameFiles.equal_range(ms);
                         for (auto it = first; it != last; ++it)
                             if (!writePng(it->second, frame)) {
                                 std::fprintf(stderr, "morvaine-replay: can't write %s\n", it->second.c_str());
                                 written = false;
                             }
                     });
    return written ? 0 : 1;
}
