// The compositor: background, stacking order, transparency, clipping, and
// box-by-box updates that always match a full redraw.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "game/keys.h"
#include "host/runtime/virtual_run.h"
#include "scene/compositor.h"
#include "scene/decoding/picture_decoder.h"

namespace morvaine {
namespace {

// Every sprite a solid colour of its own, with a transparent pixel on every
// third column, over a background whose colour tells its coordinates.
std::unique_ptr<ScenePictures> solidPictures(bool placeholdersToo = false) {
    auto p = std::make_unique<ScenePictures>();
    p->background.width = kBackgroundWidth;
    p->background.height = kBackgroundHeight;
    for (int y = 0; y < kBackgroundHeight; ++y)
        for (int x = 0; x < kBackgroundWidth; ++x)
            p->background.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(y << 12 | x));
    for (int row = 0; row < kSpriteCount; ++row) {
        if (!kSprites[static_cast<std::size_t>(row)].hasPicture && !placeholdersToo) continue;
        const Rect box = spriteBox(row);
        Picture& pic = p->sprites[static_cast<std::size_t>(row)];
        pic.width = box.w;
        pic.height = box.h;
        for (int y = 0; y < box.h; ++y)
            for (int x = 0; x < box.w; ++x)
                pic.pixels.push_back(x % 3 == 2 ? 0u : 0xFF800000u | static_cast<std::uint32_t>(row));
    }
    return p;
}

std::uint32_t pixel(const Compositor& c, int x, int y) {
    return c.frame()[static_cast<std::size_t>(y * kClientWidth + x)];
}
std::uint32_t colourOf(SetId set, int index) { return 0xFF800000u | static_cast<std::uint32_t>(spriteRow(set, index)); }
std::uint32_t backgroundAt(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y << 12 | x); }

// Hides every sprite but the ones named.
void showOnly(Scene& scene, std::initializer_list<std::pair<SetId, int>> keep) {
    for (const SpriteSpec& s : kSprites) scene.hide(s.set, s.index);
    for (const auto& [set, index] : keep) scene.show(set, index);
}

TEST(Compositor, LaterSpritesInTheStackingOrderAreDrawnOverEarlierOnes) {
    const auto pictures = solidPictures();
    struct Case {
        std::pair<SetId, int> back, front;  // overlapping sprites, in stacking order
    };
    // clang-format off
    const Case cases[] = {
        {{SetId::Turtle1, 1}, {SetId::Turtle1, 0}},  // rest pose over head-up
        {{SetId::Turtle2, 0}, {SetId::Turtle2, 2}},
        {{SetId::Raccoglicasse, 0}, {SetId::Raccoglicasse, 1}},
        {{SetId::Omino, 7}, {SetId::Turtle3, 0}},  // shells over the carrying porter's feet
        {{SetId::Turtle3, 0}, {SetId::Indietro, 7}},  // the empty-handed porter over the shell
        {{SetId::Indietro, 11}, {SetId::Indietro, 10}},
        {{SetId::Turtle2, 2}, {SetId::Fish2, 5}},
        {{SetId::Fish1, 1}, {SetId::mori, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Scene scene(*pictures);
        Compositor compositor(scene);
        showOnly(scene, {c.back, c.front});
        compositor.paintAll();
        const Rect overlap = intersect(spriteBox(spriteRow(c.back.first, c.back.second)),
                                       spriteBox(spriteRow(c.front.first, c.front.second)));
        ASSERT_FALSE(overlap.empty()) << setName(c.back.first) << c.back.second;
        int frontSeen = 0, backSeen = 0;
        for (int y = overlap.y; y < overlap.bottom(); ++y)
            for (int x = overlap.x; x < overlap.right(); ++x) {
                const std::uint32_t p = pixel(compositor, x, y);
                frontSeen += p == colourOf(c.front.first, c.front.second);
                backSeen += p == colourOf(c.back.first, c.back.second);
            }
        EXPECT_GT(frontSeen, 0);
        // The back sprite shows only through the front one's transparent columns.
        EXPECT_LT(backSeen, frontSeen) << setName(c.back.first) << c.back.second;
    }
}

TEST(Compositor, TransparentPixelsShowWhatLiesBelow) {
    const auto pictures = solidPictures();
    Scene scene(*pictures);
    Compositor compositor(scene);
    showOnly(scene, {{SetId::Omino, 1}});
    compositor.paintAll();
    const Rect box = spriteBox(spriteRow(SetId::Omino, 1));
    for (int y = box.y; y < box.bottom(); ++y)
        for (int x = box.x; x < box.right(); ++x) {
            const bool clear = (x - box.x) % 3 == 2;
            ASSERT_EQ(pixel(compositor, x, y), clear ? backgroundAt(x, y) : colourOf(SetId::Omino, 1)) << x << "," << y;
        }
    EXPECT_EQ(pixel(compositor, box.x - 1, box.y), backgroundAt(box.x - 1, box.y));
    EXPECT_EQ(pixel(compositor, kClientWidth - 1, kClientHeight - 1), backgroundAt(788, 473))
        << "the background's last 3 columns and 4 rows are never seen";
}

TEST(Compositor, WhatFallsOutsideTheClientAreaIsLeftOut) {
    // Give the placeholders pictures: three of them reach above the client area.
    const auto pictures = solidPictures(true);
    Scene scene(*pictures);
    Compositor compositor(scene);
    showOnly(scene, {{SetId::Fish2, 0}});  // at y -8, 35 rows tall
    compositor.paintAll();
    const Rect box = spriteBox(spriteRow(SetId::Fish2, 0));
    ASSERT_LT(box.y, 0);
    EXPECT_EQ(pixel(compositor, box.x, 0), colourOf(SetId::Fish2, 0));
    EXPECT_EQ(pixel(compositor, box.x, box.bottom() - 1), colourOf(SetId::Fish2, 0));
    EXPECT_EQ(pixel(compositor, box.x, box.bottom()), backgroundAt(box.x, box.bottom()));
    // A box painted partly outside the frame is clipped, not overrun.
    compositor.paint({-50, -50, 2000, 2000});
    compositor.paint({780, 470, 100, 100});
    EXPECT_EQ(compositor.frame().size(), static_cast<std::size_t>(kClientWidth * kClientHeight));
}

TEST(Compositor, ShowingAShownSpriteOrHidingAHiddenOneMarksNothing) {
    const auto pictures = solidPictures();
    Scene scene(*pictures);
    scene.show(SetId::Omino, 3);
    scene.hide(SetId::Indietro, 5);
    scene.hide(SetId::Indietro, 5);
    EXPECT_EQ(scene.dirty().size(), 1u);  // only Indietro(5)'s first hide
    scene.clearDirty();
    scene.show(SetId::Omino, 0);  // a placeholder draws nothing
    scene.hide(SetId::Omino, 0);
    scene.hide(SetId::Omino, 99);  // outside the set: ignored
    scene.show(static_cast<SetId>(200), 0);
    EXPECT_TRUE(scene.dirty().empty());
}

TEST(Compositor, BoxByBoxUpdatesMatchAFullRedraw) {
    const auto pictures = solidPictures();
    Scene scene(*pictures);
    Compositor compositor(scene);
    compositor.paintAll();
    scene.clearDirty();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pickRow(0, kSpriteCount - 1), pickCount(1, 30);
    for (int round = 0; round < 300; ++round) {
        for (int n = pickCount(random); n > 0; --n) {
            const SpriteSpec& s = kSprites[static_cast<std::size_t>(pickRow(random))];
            scene.setVisible(s.set, s.index, random() % 2);
        }
        compositor.update();
        Scene fresh(*pictures);
        for (const SpriteSpec& s : kSprites) fresh.setVisible(s.set, s.index, scene.visible(s.set, s.index));
        Compositor full(fresh);
        full.paintAll();
        ASSERT_EQ(compositor.frame(), full.frame()) << "round " << round;
    }
}

// With the game's own pictures: the power-on display and the starting
// picture, checked against a painter that works from the front.
class GamePictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pictures_ = new ScenePictures;
        std::string error;
        ASSERT_TRUE(decodeScenePictures(*pictures_, error)) << error;
    }
    static void TearDownTestSuite() { delete pictures_; }

    // The topmost visible opaque pixel at (x, y), else the background's.
    static std::uint32_t frontmost(const Scene& scene, int x, int y) {
        for (int place = kSpriteCount - 1; place >= 0; --place) {
            const int row = kStackingOrder[static_cast<std::size_t>(place)];
            const Picture& pic = pictures_->sprites[static_cast<std::size_t>(row)];
            if (!scene.visibleRow(row) || pic.empty()) continue;
            const Rect box = spriteBox(row);
            if (x < box.x || y < box.y || x >= box.x + pic.width || y >= box.y + pic.height) continue;
            const std::uint32_t p = pic.at(x - box.x, y - box.y);
            if (opaque(p)) return p;
        }
        return pictures_->background.at(x, y);
    }

    static void expectFrameMatches(const Scene& scene, const Compositor& compositor) {
        int wrong = 0;
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) wrong += pixel(compositor, x, y) != frontmost(scene, x, y);
        EXPECT_EQ(wrong, 0);
    }

    static ScenePictures* pictures_;
};
ScenePictures* GamePictures::pictures_ = nullptr;

TEST_F(GamePictures, EverySpritePictureHasTheSizeOfItsBox) {
    for (int row = 0; row < kSpriteCount; ++row) {
        const Picture& pic = pictures_->sprites[static_cast<std::size_t>(row)];
        const Rect box = spriteBox(row);
        EXPECT_EQ(pic.empty(), !kSprites[static_cast<std::size_t>(row)].hasPicture) << row;
        if (pic.empty()) continue;
        EXPECT_EQ(pic.width, box.w) << row;
        EXPECT_EQ(pic.height, box.h) << row;
        EXPECT_TRUE(intersect(box, kClientRect) == box) << "sprite " << row << " lies wholly inside the client area";
    }
    EXPECT_EQ(pictures_->background.width, kBackgroundWidth);
    EXPECT_EQ(pictures_->background.height, kBackgroundHeight);
}

TEST_F(GamePictures, ThePowerOnDisplayAndTheStartingPicture) {
    VirtualRun run(*pictures_);
    Compositor compositor(run.scene());
    compositor.paintAll();
    run.load();
    compositor.update();
    expectFrameMatches(run.scene(), compositor);
    run.key(kKeyF1);
    EXPECT_EQ(run.scene().dirty().size(), 55u) << "the start hides 55 sprites with pictures";
    const std::vector<Rect> boxes = compositor.update();
    EXPECT_LT(boxes.size(), 55u) << "overlapping boxes are painted as one";
    expectFrameMatches(run.scene(), compositor);
    // Then a step, a landing, the fish: still the same as a full redraw.
    run.keyAt(100, kKeyRight);
    run.advanceTo(2000);
    compositor.update();
    expectFrameMatches(run.scene(), compositor);
}

// The game keeps only the background under the sprites and paints the rest
// once, straight from the picture: every frame must come out the same.
TEST_F(GamePictures, KeepingOnlyTheBackgroundUnderTheSpritesPaintsTheSame) {
    auto kept = std::make_unique<ScenePictures>();
    kept->sprites = pictures_->sprites;
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kClientWidth * kClientHeight), 0);
    const FrameView view{frame.data(), kClientWidth};
    std::string error;
    ASSERT_TRUE(decodeBackground(kept->background, kSpriteArea, &view, error)) << error;
    EXPECT_EQ(kept->background.left, kSpriteArea.x);
    EXPECT_EQ(kept->background.width * kept->background.height, kSpriteArea.w * kSpriteArea.h);
    EXPECT_LT(kSpriteArea.w * kSpriteArea.h, kClientWidth * kClientHeight / 4);

    VirtualRun full(*pictures_), cropped(*kept);
    Compositor fullFrame(full.scene()), croppedFrame(cropped.scene(), view);
    fullFrame.paintAll();
    croppedFrame.paintAll();
    ASSERT_EQ(frame, fullFrame.frame());
    for (VirtualRun* run : {&full, &cropped}) {
        run->load();
        run->key(kKeyF2);
        run->keyAt(500, kKeyRight);
        run->advanceTo(9700);  // a landing, a head-up, the fish and a dive
    }
    fullFrame.update();
    croppedFrame.update();
    EXPECT_EQ(frame, fullFrame.frame());
}

}  // namespace
}  // namespace morvaine
