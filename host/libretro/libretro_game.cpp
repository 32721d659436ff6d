/*
 * Runs the game one frame at a time on a virtual clock and keeps two scenes: the live one the
 * rules change, and shown_, from which the frame is painted. runFrame() first ends a hold whose
 * time is up, then delivers pad keys, keyboard keys and due ticks, and last fills the audio and
 * the picture. A sound started by the rules comes back through playAndWait(), which sets the hold
 * the other steps test. save() and restore() carry all this across in a SavedGame.
 */
#include "host/libretro/libretro_game.h"

#include <algorithm>

namespace morvaine {

namespace {

// Keyboard events kept between two frames; a flood beyond is dropped.
constexpr std::size_t kMostIncoming = 64;

// The role's place in the enum is its bit: GameB, third in the order, gives 1 << 2 = 4. These
// masks are saved, so a new order of roles changes what a saved state means.
std::uint8_t bit(KeyRole role) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(role)); }

void copyFlags(const Scene& from, Scene& to) {
    for (int row = 0; row < kSpriteCount; ++row) {
        const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
        if (to.visibleRow(row) != from.visibleRow(row)) to.setVisible(s.set, s.index, from.visibleRow(row));
    }
}

}  // namespace

LibretroGame::LibretroGame(const ScenePictures& pictures, const std::optional<CoreSound>& sound, FlagLog log)
    : sound_(sound),
      driver_(pictures, clock_, *this),
      shown_(pictures),
      shownCompositor_(shown_),
      flagLog_(std::move(log)) {
    // Set before load(), so that flag changes made while loading are logged too.
    driver_.scene().setFlagListener([this](SetId set, int index, bool visible) {
        if (flagLog_ && !restoring_) flagLog_(clock_.nowMs(), set, index, visible);
    });
    driver_.load();
    showLiveFlags();
    shownCompositor_.paintAll();
    shown_.clearDirty();
    // Starts at the sound's end, where fillAudio() finds nothing left; 0 would play the sound at
    // power-on.
    saved_.soundFrame = static_cast<std::uint32_t>(soundFrames());
}

void LibretroGame::keyboardEvent(bool down, unsigned retroKey, std::uint16_t modifiers) {
    const std::optional<KeyRole> role = retroKeyRole(retroKey);
    if (!role || incoming_.size() >= kMostIncoming) return;
    // The frontend's modifier bits are the rules' mask: 1 Shift, 2 Ctrl, 4 Alt.
    incoming_.push_back({*role, down, static_cast<std::uint16_t>(modifiers & 7u)});
}

// Does not block: it sets the hold and moves the clock to the sound's end. With the clock at 1000
// and a sound of 300 ms it stands at 1300, and frame 78 (78 x 1000 / 60 = 1300) is the first that
// releaseHold() lets through.
void LibretroGame::playAndWait(std::string_view) {
    if (!sound_) return;
    saved_.holding = true;
    saved_.soundFrame = 0;
    clock_.set(clock_.nowMs() + sound_->lengthMs);
}

void LibretroGame::press(std::uint16_t keyCode, std::uint16_t shift, std::uint64_t ms) {
    if (saved_.holding) {
        if (saved_.waitingCount < kMostWaitingKeys) saved_.waiting[saved_.waitingCount++] = {ms, keyCode, shift};
        return;
    }
    // Ticks due by the key's time go first, so the rules see the key after them.
    driver_.advanceTo(clock_, ms);
    driver_.keyDown(keyCode, shift);
}

// At the sound's end the keys that waited are delivered in their order, each
// after the ticks due by its own time, until one plays the sound again.
void LibretroGame::releaseHold(std::uint64_t ms) {
    if (!saved_.holding || ms < clock_.nowMs()) return;
    // Cleared before the loop, because a key delivered there can set it again through
    // playAndWait().
    saved_.holding = false;
    std::size_t taken = 0;
    while (taken < saved_.waitingCount && !saved_.holding) {
        const WaitingKey k = saved_.waiting[taken++];
        driver_.advanceTo(clock_, k.ms);
        driver_.keyDown(k.keyCode, k.shift);
    }
    // Keys not yet delivered move to the front. If three waited and the first plays the sound
    // again, taken is 1, two move up and the count becomes 2.
    std::copy(saved_.waiting.begin() + static_cast<std::ptrdiff_t>(taken), saved_.waiting.begin() + saved_.waitingCount,
              saved_.waiting.begin());
    saved_.waitingCount = static_cast<std::uint8_t>(saved_.waitingCount - taken);
    // Slots past the count go back to zero; readSavedGame() refuses a state that has anything in
    // them.
    std::fill(saved_.waiting.begin() + saved_.waitingCount, saved_.waiting.end(), WaitingKey{});
}

void LibretroGame::runFrame(std::uint8_t padDown) {
    const std::uint64_t ms = frameMs(saved_.frame);
    // Comes before the new keys, so that those which waited are delivered ahead of them.
    releaseHold(ms);
    for (const PadKey& k : kPadKeys) {
        if (k.button == kNoButton) continue;
        // A press counts on the change from up to down; a button kept down gives no second key.
        const bool down = (padDown & bit(k.id)) != 0, was = (saved_.padHeld & bit(k.id)) != 0;
        if (down && !was) press(keyRoleInfo(k.id).keyCode, 0, ms);
        saved_.padHeld = static_cast<std::uint8_t>(down ? saved_.padHeld | bit(k.id) : saved_.padHeld & ~bit(k.id));
    }
    // Going through the events in order keeps a key that went down and up between two frames,
    // while a repeated down is dropped by the held bit.
    for (const KeyEvent& e : incoming_) {
        const bool was = (saved_.keysHeld & bit(e.role)) != 0;
        if (e.down && !was) press(keyRoleInfo(e.role).keyCode, e.shift, ms);
        saved_.keysHeld =
            static_cast<std::uint8_t>(e.down ? saved_.keysHeld | bit(e.role) : saved_.keysHeld & ~bit(e.role));
    }
    incoming_.clear();
    // Delivers the ticks still due when no key came; during a hold they stay undelivered.
    if (!saved_.holding) driver_.advanceTo(clock_, ms);
    driver_.scene().clearDirty();

    // After the keys, so that a sound they started begins in this same frame.
    fillAudio();
    if (!saved_.holding) showLiveFlags();
    changed_ = shownCompositor_.update();
    // The update above is still needed to repaint the sprites; just its list of boxes is replaced.
    if (wholeFrameNext_) changed_ = {kClientRect};
    wholeFrameNext_ = false;
    ++saved_.frame;
}

void LibretroGame::showLiveFlags() { copyFlags(driver_.scene(), shown_); }

void LibretroGame::fillAudio() {
    // Silence first: it stands when nothing plays and fills the rest when the sound ends inside
    // the frame.
    audio_.fill(0);
    if (!sound_) return;
    const std::size_t from = saved_.soundFrame, end = sound_->frames();
    if (from >= end) return;
    const std::size_t n = std::min(kSamplesPerFrame, end - from);
    // Positions count stereo pairs, hence the factor 2: with 100 pairs left, 200 values are
    // copied.
    std::copy_n(sound_->samples.begin() + static_cast<std::ptrdiff_t>(2 * from), 2 * n, audio_.begin());
    saved_.soundFrame = static_cast<std::uint32_t>(from + n);
}

SavedGame LibretroGame::save() {
    // The clock, the end flag, the rules' state, the timers and the sprite flags in saved_ are not
    // kept up while the game runs, so they are collected below.
    SavedGame g = saved_;
    const Runtime& r = driver_.runtime();
    g.clockMs = clock_.nowMs();
    g.ended = r.ended();
    g.state = r.state();
    g.timers = r.timers().slots();
    for (int row = 0; row < kSpriteCount; ++row) {
        g.liveFlags[static_cast<std::size_t>(row)] = r.scene().visibleRow(row);
        g.shownFlags[static_cast<std::size_t>(row)] = shown_.visibleRow(row);
    }
    return g;
}

void LibretroGame::restore(const SavedGame& game) {
    saved_ = game;
    driver_.runtime().restore(game.state, game.timers, game.ended);
    clock_.set(game.clockMs);
    // Keeps the log quiet: flags put back are not changes made by the rules.
    restoring_ = true;
    for (int row = 0; row < kSpriteCount; ++row) {
        const SpriteSpec& s = kSprites[static_cast<std::size_t>(row)];
        driver_.scene().setVisible(s.set, s.index, game.liveFlags[static_cast<std::size_t>(row)]);
        if (shown_.visibleRow(row) != game.shownFlags[static_cast<std::size_t>(row)])
            shown_.setVisible(s.set, s.index, game.shownFlags[static_cast<std::size_t>(row)]);
    }
    restoring_ = false;
    driver_.scene().clearDirty();
    // The frame always shows the shown flags: only the sprites they changed
    // are painted again, at the next frame, which goes out whole.
    wholeFrameNext_ = true;
    // Events that came before the state was put back must not play in it.
    incoming_.clear();
}

}  // namespace morvaine
