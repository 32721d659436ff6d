// morvaine-picturegen OUTDIR
// morvaine-picturegen --icons OUTDIR
//
// Draws every sprite picture and the background of the game and writes them
// into OUTDIR as <Set>_<index>.gif and background.jpg; with --icons, the
// game's icons as morvaine-<size>.png. The output is the same, byte for
// byte, on every run.
#include <exception>
#include <filesystem>
#include <iostream>

#include "background.h"
#include "drawing_table.h"
#include "encode.h"
#include "figures.h"
#include "icon.h"
#include "render.h"

namespace {

std::string boxText(const picturegen::Box& b) {
    return "x " + std::to_string(b.x0) + "-" + std::to_string(b.x1) + ", y " + std::to_string(b.y0) + "-" +
           std::to_string(b.y1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace picturegen;
    try {
        if (argc == 3 && std::string(argv[1]) == "--icons") {
            writeIcons(argv[2]);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "morvaine-picturegen: " << e.what() << "\n";
        return 1;
    }
    if (argc != 2) {
        std::cerr << "usage: morvaine-picturegen OUTDIR | --icons OUTDIR\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        std::filesystem::create_directories(out);
        int failures = 0;
        for (const DrawingEntry& s : kDrawings) {
            const IndexedPicture pic = renderFigure(s.width(), s.height(), figureFor(s));
            const Box got = darkExtent(pic);
            if (!(got == s.extent)) {
                std::cerr << s.fileName() << ": figure covers " << boxText(got) << ", wanted " << boxText(s.extent)
                          << "\n";
                ++failures;
            }
            writeGif((out / s.fileName()).string(), pic);
        }
        writeJpeg((out / "background.jpg").string(), kBackgroundWidth, kBackgroundHeight, drawBackground());
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "morvaine-picturegen: " << e.what() << "\n";
        return 1;
    }
}
