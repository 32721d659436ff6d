// The game as a libretro core runs it: the one GameDriver on a virtual
// clock that stands at frame n's time, n x 1000 / 60 ms, worked out from
// the frame count. Each frame delivers the key-downs that came since the
// last one and every tick due by then, each at its own millisecond.
//
// The sound is synchronous, as the rules ask: while it plays the frame shown
// stays the one from before the key, the sound's samples go out, no tick is
// delivered, and keys wait behind it in their order until its end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "host/libretro/core_sound.h"
#include "host/libretro/pad_keys.h"
#include "host/libretro/save_state.h"
#include "host/runtime/game_driver.h"
#include "host/runtime/virtual_clock.h"
#include "scene/compositor.h"

namespace morvaine {

inline constexpr int kFramesPerSecond = 60;
inline constexpr std::size_t kSamplesPerFrame = kSampleRate / kFramesPerSecond;
static_assert(kSamplesPerFrame * kFramesPerSecond == kSampleRate, "a whole number of samples a frame");

class LibretroGame final : private SoundPlayer {
public:
    // Called for every change of a visible flag the rules make, with the
    // game's time: the replay tool's output, line for line.
    using FlagLog = std::function<void(std::uint64_t ms, SetId set, int index, bool visible)>;

    // The power-on display; sound may be none (the game then plays in silence).
    LibretroGame(const ScenePictures& pictures, const std::optional<CoreSound>& sound, FlagLog log = {});
    LibretroGame(const LibretroGame&) = delete;
    LibretroGame& operator=(const LibretroGame&) = delete;

    // A frontend key going down or up, taken at the next frame; keys that
    // play no role are ignored.
    void keyboardEvent(bool down, unsigned retroKey, std::uint16_t modifiers);
    // One frame, with the pad's buttons as they are now: a bit a key role.
    void runFrame(std::uint8_t padDown);

    // The frame shown, 0xFFRRGGBB, kClientWidth to a row, and the boxes of it
    // the last frame changed (none: a dupe; the whole frame after start-up and
    // after a state is put back).
    const std::vector<std::uint32_t>& frame() const { return shownCompositor_.frame(); }
    const std::vector<Rect>& changed() const { return changed_; }
    // The last frame's samples, kSamplesPerFrame stereo pairs.
    std::span<const std::int16_t> audio() const { return audio_; }
    // The game has ended (Esc) and its sound has played.
    bool over() const { return driver_.ended() && !saved_.holding; }

    SavedGame save();
    // Puts a state back whole; the next frame is shown in full.
    void restore(const SavedGame& game);
    std::size_t soundFrames() const { return sound_ ? sound_->frames() : 0; }
    std::uint64_t soundMs() const { return sound_ ? sound_->lengthMs : 0; }

private:
    void playAndWait(std::string_view path) override;
    // A key-down now, or behind the sound while one holds the game.
    void press(std::uint16_t keyCode, std::uint16_t shift, std::uint64_t ms);
    void releaseHold(std::uint64_t ms);
    void fillAudio();
    void showLiveFlags();

    const std::optional<CoreSound>& sound_;
    VirtualClock clock_;
    GameDriver driver_;
    Scene shown_;
    Compositor shownCompositor_;
    // What is not in the driver: the frame count, the hold, the keys waiting
    // and held, as they are saved.
    SavedGame saved_;
    struct KeyEvent {
        KeyRole role;
        bool down;
        std::uint16_t shift;
    };
    std::vector<KeyEvent> incoming_;
    std::vector<Rect> changed_;
    bool wholeFrameNext_ = true;
    FlagLog flagLog_;
    bool restoring_ = false;  // the first frame, and the first after a state is put back
    std::array<std::int16_t, 2 * kSamplesPerFrame> audio_{};
};

}  // namespace morvaine
