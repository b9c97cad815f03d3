#pragma once
// One short line over the level that says why something just went wrong, in the player's language,
// for a few seconds of real time: what took her when she dies (the killing zone's `cause`: a fall,
// the wind at the left edge, thorns), and why a tapped offer lays nothing (a red offer with its
// cross: thorns or Nilo stand where it would go; or the blocker's padlock holds it), and what to do
// when she runs into a side that stops her on the ground (jump onto it). A new player
// saw lives go and rows turn red with no word of either. A death's line is not replaced by a tap's
// while it shows: a tap on a red offer while she falls or waits to come back would hide what took
// her. The lose panel, once it opens, speaks for itself: the line goes then.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/subscription.h"
#include "engine/core/vec.h"

namespace engine {
class CanvasGroup;
class LocalizedText;
}  // namespace engine

namespace nilo {

class SideBump;

class PlayNotice : public engine::Component {
public:
    // Designer-set.
    engine::Ref<engine::CanvasGroup> group;  // its own object's if unset
    engine::Ref<engine::LocalizedText> line;
    std::string blockedKey;  // a tap on an offer the probe blocked for thorns
    std::string behindKey;   // ... for her: the path's end has come back to where she stands
    std::string lockedKey;   // a tap on the offer the blocker's padlock holds
    std::string sideKey;     // she runs into a side (not a jump that meets one)
    float showTime = 2.5f;   // real seconds at full strength
    float fadeTime = 0.4f;

    // The key shown last, while the line shows; empty once it has faded.
    const std::string& Showing() const { return showing_; }
    void Show(const std::string& key);

    void OnFirstActive() override;
    void OnDisabled() override;

private:
    void OnKilledBecauseHandler(std::string cause);
    void OnSelectionRefusedHandler(engine::Vec3 offer);
    void OnObstacleHandler(int height);
    void OnHerInTheWayHandler(int height);
    int HeightOfOffer(engine::Vec3 offer);
    void OnSideBumpedHandler(engine::Vec3 at);
    void OnLevelLostHandler();

    std::vector<engine::Subscription> subscriptions_;
    engine::Ref<SideBump> bump_;
    engine::RoutineHandle fade_;
    std::string showing_;
    bool showingDeath_ = false;
    // What the probe last blocked each row's offer for: true when it was her, not thorns.
    std::unordered_map<int, bool> herInTheWay_;
};

}  // namespace nilo
