/*
 * Turns deaths, refused offers and side bumps into one short localized line. Each handler picks a
 * text key and passes it to Show, which keeps a single fade routine running. The placement
 * checker's reports are stored per row in herInTheWay_, so that a later tap on a refused offer can
 * name the reason. showing_ and showingDeath_ describe the visible line; the end of the fade and
 * the loss of the level both clear them.
 */
#include "ui/PlayNotice.h"

#include <algorithm>
#include <cmath>

#include "character/PlatformerCharacter2D.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/localization/localized_text.h"
#include "engine/ui/canvas_group.h"
#include "level/KillZone.h"
#include "level/LevelManager.h"
#include "level/SideBump.h"
#include "placement/ElementSetPlacerUI.h"
#include "placement/PlacementOccupationChecker.h"
#include "placement/Platform.h"
#include "ui/NoteFade.h"

namespace nilo {

NILO_COMPONENT(PlayNotice) {
    type.Field("group", &PlayNotice::group)
        .Field("line", &PlayNotice::line)
        .Field("blockedKey", &PlayNotice::blockedKey)
        .Field("behindKey", &PlayNotice::behindKey)
        .Field("lockedKey", &PlayNotice::lockedKey)
        .Field("sideKey", &PlayNotice::sideKey)
        .Field("showTime", &PlayNotice::showTime)
        .Field("fadeTime", &PlayNotice::fadeTime);
}

void PlayNotice::OnFirstActive() {
    if (!group) group = GetComponent<engine::CanvasGroup>();
    SetNoteAlpha(group, 0);
    subscriptions_.push_back(KillZone::OnKilledBecause.Subscribe(this, &PlayNotice::OnKilledBecauseHandler));
    subscriptions_.push_back(Platform::OnSelectionRefused.Subscribe(this, &PlayNotice::OnSelectionRefusedHandler));
    subscriptions_.push_back(
        PlacementOccupationChecker::OnObstacleInPlacementZoneDetected.Subscribe(this, &PlayNotice::OnObstacleHandler));
    subscriptions_.push_back(
        PlacementOccupationChecker::OnPlayerInPlacementZoneDetected.Subscribe(this, &PlayNotice::OnHerInTheWayHandler));
    bump_ = GetEngine().FindComponent<SideBump>();
    if (SideBump* b = bump_.Get()) subscriptions_.push_back(b->OnBumped.Subscribe(this, &PlayNotice::OnSideBumpedHandler));
    if (LevelManager* lm = LevelManager::Find(GetEngine()))
        subscriptions_.push_back(lm->OnLevelLost.Subscribe(this, &PlayNotice::OnLevelLostHandler));
}

// The killing zone, platform and placement events are static and outlive this component, so their
// handles must be dropped here.
void PlayNotice::OnDisabled() { subscriptions_.clear(); }

void PlayNotice::Show(const std::string& key) {
    engine::LocalizedText* text = line.Get();
    if (key.empty() || !text) return;
    text->key = key;
    text->Refresh();
    showing_ = key;
    showingDeath_ = false;
    // The old fade is stopped first, or its closing callback would clear the state of the new
    // line. An empty key or a missing text returned earlier and left the current line running.
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(ShowThenFade(group, showTime, fadeTime, [this] {
        showing_.clear();
        showingDeath_ = false;
        fade_ = {};
    }));
}

void PlayNotice::OnKilledBecauseHandler(std::string cause) {
    Show(cause);
    // Set after Show, because Show clears the flag for every new line.
    showingDeath_ = !showing_.empty();
}

// The heroine's own box reports an obstacle first, then herself.
void PlayNotice::OnObstacleHandler(int height) { herInTheWay_[height] = false; }
// The later report wins: false from her box is overwritten by true, so the row ends up blamed on
// her.
void PlayNotice::OnHerInTheWayHandler(int height) { herInTheWay_[height] = true; }

// The event carries only a position, so the row is found by comparing platform centres: with a
// centre at x 3, an offer at 3.004 matches and one at 3.02 does not. Depth is ignored, and -1
// means no match.
int PlayNotice::HeightOfOffer(engine::Vec3 offer) {
    const ElementSetPlacerUI* strip = GetEngine().FindComponent<ElementSetPlacerUI>();
    if (!strip) return -1;
    for (int h : strip->Heights()) {
        const engine::SceneObject* front = strip->Offer(h);
        const Platform* p = front ? front->GetComponent<Platform>() : nullptr;
        if (p && std::fabs(p->GetPlatformCenter().x - offer.x) < 0.01f && std::fabs(p->GetPlatformCenter().y - offer.y) < 0.01f)
            return h;
    }
    return -1;
}

void PlayNotice::OnSelectionRefusedHandler(engine::Vec3 offer) {
    if (showingDeath_ && !showing_.empty()) return;  // what took her matters more than a red offer
    // The padlock's offer is told apart by where it stands in the strip.
    const ElementSetPlacerUI* strip = GetEngine().FindComponent<ElementSetPlacerUI>();
    const engine::SceneObject* locked = strip ? strip->randomlyBlockedPlatform.Get() : nullptr;
    const Platform* lockedOffer = locked ? locked->GetComponent<Platform>() : nullptr;
    const bool padlock = lockedOffer && std::fabs(lockedOffer->GetPlatformCenter().x - offer.x) < 0.01f &&
                         std::fabs(lockedOffer->GetPlatformCenter().y - offer.y) < 0.01f;
    if (padlock) {
        Show(lockedKey);
        return;
    }
    // find is used so that asking adds no entry. A row without a report, or an empty behindKey,
    // falls back to blockedKey.
    const auto why = herInTheWay_.find(HeightOfOffer(offer));
    const bool her = why != herInTheWay_.end() && why->second && !behindKey.empty();
    Show(her ? behindKey : blockedKey);
}

void PlayNotice::OnSideBumpedHandler(engine::Vec3) {
    // A jump that meets a side goes on over it; standing, she is carried back until she jumps.
    const SideBump* b = bump_.Get();
    const PlatformerCharacter2D* who = b ? b->nilo.Get() : nullptr;
    // Rising at 0.5 or faster counts as a jump even while she is still grounded: 0.3 shows the
    // line, 5 does not.
    if (who && who->m_Grounded() && who->Velocity().y < 0.5f) Show(sideKey);
}

void PlayNotice::OnLevelLostHandler() {
    // Stopping the routine skips its callback and leaves the alpha where it was, so the state and
    // the alpha are reset by hand.
    if (fade_) StopRoutine(fade_);
    fade_ = {};
    showing_.clear();
    showingDeath_ = false;
    SetNoteAlpha(group, 0);
}

}  // namespace nilo
