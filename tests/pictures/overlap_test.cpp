// Where the committed pictures of sprites that play shows together meet: only
// where the porter's feet stand on a shell, at a few pixels. Everywhere else
// the stacking order is never seen in play.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gif_file.h"
#include "scene/sprite_table.h"

namespace picturetest {
namespace {

using morvaine::SetId;

struct Shown {
    SetId set;
    int index;
};

std::string name(const Shown& s) { return std::string(morvaine::setName(s.set)) + "(" + std::to_string(s.index) + ")"; }

const morvaine::SpriteSpec& spec(const Shown& s) {
    return morvaine::kSprites[static_cast<std::size_t>(morvaine::spriteRow(s.set, s.index))];
}

// The sprites with a picture that play can show, and which pairs of them it
// never shows at once.
std::vector<Shown> shownInPlay() {
    std::vector<Shown> all;
    for (int i = 1; i <= 12; ++i) all.push_back({SetId::Omino, i});
    for (int i = 1; i <= 11; ++i) all.push_back({SetId::Indietro, i});
    for (int t = 1; t <= 5; ++t)
        for (int pose = 0; pose <= 2; ++pose) all.push_back({morvaine::turtleSet(t), pose});
    all.push_back({SetId::Raccoglicasse, 0});
    all.push_back({SetId::Raccoglicasse, 1});
    for (int frame = 1; frame <= 5; ++frame) all.push_back({SetId::Fish1, frame});
    return all;
}

bool shownTogether(const Shown& a, const Shown& b) {
    if (a.set == b.set) return false;  // one porter, one receiver, one pose or frame a set at a time
    const bool porterSet = a.set == SetId::Omino || a.set == SetId::Indietro;
    if (porterSet && (b.set == SetId::Omino || b.set == SetId::Indietro)) return false;
    // The hand-over's landing hides Omino(12) in the tick that shows the receiver taking the parcel.
    const auto is = [](const Shown& s, SetId set, int index) { return s.set == set && s.index == index; };
    if ((is(a, SetId::Omino, 12) && is(b, SetId::Raccoglicasse, 1)) ||
        (is(b, SetId::Omino, 12) && is(a, SetId::Raccoglicasse, 1)))
        return false;
    return true;
}

TEST(SpritePictures, ShownTogetherInPlayTheyMeetOnlyWhereTheFeetStandOnAShell) {
    const std::map<std::string, int> expected = {
        {"Omino(7) Turtle3(0)", 4},    {"Omino(7) Turtle3(1)", 4},    {"Indietro(7) Turtle3(0)", 3},
        {"Indietro(7) Turtle3(1)", 3}, {"Indietro(9) Turtle4(0)", 2}, {"Indietro(9) Turtle4(1)", 2},
    };
    const std::vector<Shown> shown = shownInPlay();
    std::map<std::string, GifFacts> gifs;
    for (const Shown& s : shown)
        gifs[name(s)] = readGif(std::string(MORVAINE_PICTURE_DIR) + "/" + std::string(morvaine::setName(s.set)) + "_" +
                                std::to_string(s.index) + ".gif");
    const auto left = [](const Shown& s) { return spec(s).left / morvaine::kTwipsPerPixel; };
    const auto top = [](const Shown& s) { return spec(s).top / morvaine::kTwipsPerPixel; };

    std::map<std::string, int> met;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Shown &a = shown[i], &b = shown[j];
            if (!shownTogether(a, b)) continue;
            const GifFacts &ga = gifs[name(a)], &gb = gifs[name(b)];
            int both = 0;
            for (int y = 0; y < ga.height; ++y)
                for (int x = 0; x < ga.width; ++x) {
                    const int bx = left(a) + x - left(b), by = top(a) + y - top(b);
                    if (bx < 0 || by < 0 || bx >= gb.width || by >= gb.height) continue;
                    if (pixelColour(ga, x, y) && pixelColour(gb, bx, by)) ++both;
                }
            if (both > 0) met[name(a) + " " + name(b)] = both;
        }
    EXPECT_EQ(met, expected);
}

}  // namespace
}  // namespace picturetest
