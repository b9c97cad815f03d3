#include "devtools/AdWatcher.h"

#include <memory>

#include "devtools/ScreenButtons.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/screen_placed.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"

namespace nilo {

namespace {

// What it looks for on screen: the advert card as the local ad network puts it up, the lose panel's
// rewarded offer, and the pause panel on which a granted continue leaves the game.
constexpr const char* kCardName = "AdCard";
constexpr const char* kCloseName = "Close";
constexpr const char* kLosePanel = "Lose Panel";
constexpr const char* kRewardedOffer = "Continue";
constexpr const char* kPausePanel = "Pause Panel";
constexpr const char* kResume = "Resume";

}  // namespace

AdWatcher& InstallAdWatcher(engine::Engine& engine, AutoplayInput input) {
    return *engine::InputSystem::Install(engine).AddFeed(std::make_unique<AdWatcher>(input));
}

bool AdWatcher::TapWhenShown(engine::Engine& engine, engine::SceneObject* button, engine::InputState& state) {
    return device_.PressButton(engine, state, button);
}

void AdWatcher::Feed(engine::Engine& engine, engine::InputState& state) {
    device_.BeginFrame(state);
    if (engine::SceneObject* card = engine.Find(kCardName)) {
        // Until the countdown has run out there is nothing to tap: the card takes every tap.
        if (!tappedClose_ && TapWhenShown(engine, ShownDescendant(*card, kCloseName), state)) {
            tappedClose_ = true;
            ++closed_;
        }
        return;
    }
    tappedClose_ = false;
    // Out of lives with the offer lit up: take the continue.
    engine::SceneObject* lose = engine.Find(kLosePanel);
    if (lose && !tappedOffer_ && TapWhenShown(engine, ShownDescendant(*lose, kRewardedOffer), state)) {
        tappedOffer_ = true;
        ++rewardsTaken_;
        awaitingResume_ = true;
        return;
    }
    if (!lose) tappedOffer_ = false;
    // The continue leaves the game on the pause panel: play on from there.
    if (awaitingResume_)
        if (engine::SceneObject* pause = engine.Find(kPausePanel))
            if (TapWhenShown(engine, ShownDescendant(*pause, kResume), state)) awaitingResume_ = false;
}

}  // namespace nilo
