// A game on the virtual clock for the rules' tests, with a log of every
// flag change as "<ms> show|hide Set(i)".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/keys.h"
#include "host/runtime/virtual_run.h"

namespace morvaine {

// The rules only set flags, so their tests need no pictures.
inline const ScenePictures& noPictures() {
    static const auto pictures = std::make_unique<ScenePictures>();
    return *pictures;
}

struct Sprite {
    SetId set;
    int index;
    auto operator<=>(const Sprite&) const = default;  // NOLINT(modernize-use-nullptr): clang-tidy 14 misreads it
};

class Game {
public:
    explicit Game(std::uint64_t soundMs = 0) : run_(std::make_unique<VirtualRun>(noPictures(), soundMs)) {
        run_->scene().setFlagListener([this](SetId set, int index, bool visible) {
            log_.push_back(std::to_string(run_->now()) + (visible ? " show " : " hide ") + std::string(setName(set)) +
                           "(" + std::to_string(index) + ")");
        });
        run_->load();
        log_.clear();
    }

    VirtualRun& run() { return *run_; }
    const GameState& state() const { return run_->state(); }
    bool visible(SetId set, int index) { return run_->scene().visible(set, index); }
    bool on(TimerId id) const { return run_->timers().isOn(id); }

    // F1 at the current time; play begins with the porter on the bank.
    void startPlay() {
        run_->key(kKeyF1);
        log_.clear();
    }

    // The visible sprites that carry a picture.
    std::set<Sprite> shownPictures() {
        std::set<Sprite> shown;
        for (const SpriteSpec& s : kSprites)
            if (s.hasPicture && visible(s.set, s.index)) shown.insert({s.set, s.index});
        return shown;
    }

    // The log since the last call, cleared.
    std::vector<std::string> takeLog() { return std::exchange(log_, {}); }

private:
    std::unique_ptr<VirtualRun> run_;
    std::vector<std::string> log_;
};

class GameTest : public ::testing::Test, public Game {
protected:
    explicit GameTest(std::uint64_t soundMs = 0) : Game(soundMs) {}
};

}  // namespace morvaine
