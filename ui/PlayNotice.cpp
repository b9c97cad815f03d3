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
#include "placement/Platform.h"

namespace nilo {

NILO_COMPONENT(PlayNotice) {
    type.Field("group", &PlayNotice::group)
        .Field("line", &PlayNotice::line)
        .Field("blockedKey", &PlayNotice::blockedKey)
        .Field("lockedKey", &PlayNotice::lockedKey)
        .Field("sideKey", &PlayNotice::sideKey)
        .Field("showTime", &PlayNotice::showTime)
        .Field("fadeTime", &PlayNotice::fadeTime);
}

void PlayNotice::OnFirstActive() {
    if (!group) group = GetComponent<engine::CanvasGroup>();
    SetAlpha(0);
    subscriptions_.push_back(KillZone::OnKilledBecause.Subscribe(this, &PlayNotice::OnKilledBecauseHandler));
    subscriptions_.push_back(Platform::OnSelectionRefused.Subscribe(this, &PlayNotice::OnSelectionRefusedHandler));
    bump_ = GetEngine().FindComponent<SideBump>();
    if (SideBump* b = bump_.Get()) subscriptions_.push_back(b->OnBumped.Subscribe(this, &PlayNotice::OnSideBumpedHandler));
    if (LevelManager* lm = LevelManager::Find(GetEngine()))
        subscriptions_.push_back(lm->OnLevelLost.Subscribe(this, &PlayNotice::OnLevelLostHandler));
}

void PlayNotice::OnDisabled() { subscriptions_.clear(); }

void PlayNotice::Show(const std::string& key) {
    engine::LocalizedText* text = line.Get();
    if (key.empty() || !text) return;
    text->key = key;
    text->Refresh();
    showing_ = key;
    if (fade_) StopRoutine(fade_);
    fade_ = StartRoutine(ShowAndFade());
}

void PlayNotice::OnKilledBecauseHandler(std::string cause) { Show(cause); }

void PlayNotice::OnSelectionRefusedHandler(engine::Vec3 offer) {
    // The padlock's offer is told apart by where it stands in the strip.
    const ElementSetPlacerUI* strip = GetEngine().FindComponent<ElementSetPlacerUI>();
    const engine::SceneObject* locked = strip ? strip->randomlyBlockedPlatform.Get() : nullptr;
    const Platform* lockedOffer = locked ? locked->GetComponent<Platform>() : nullptr;
    const bool padlock = lockedOffer && std::fabs(lockedOffer->GetPlatformCenter().x - offer.x) < 0.01f &&
                         std::fabs(lockedOffer->GetPlatformCenter().y - offer.y) < 0.01f;
    Show(padlock ? lockedKey : blockedKey);
}

void PlayNotice::OnSideBumpedHandler(engine::Vec3) {
    // A jump that meets a side goes on over it; standing, she is carried back until she jumps.
    const SideBump* b = bump_.Get();
    const PlatformerCharacter2D* who = b ? b->nilo.Get() : nullptr;
    if (who && who->m_Grounded() && who->Velocity().y < 0.5f) Show(sideKey);
}

void PlayNotice::OnLevelLostHandler() {
    if (fade_) StopRoutine(fade_);
    fade_ = {};
    showing_.clear();
    SetAlpha(0);
}

void PlayNotice::SetAlpha(float alpha) {
    if (engine::CanvasGroup* g = group.Get()) {
        g->alpha = alpha;
        g->blocksRaycasts = false;  // a note, never in the way of a tap
    }
}

engine::Routine PlayNotice::ShowAndFade() {
    SetAlpha(1);
    co_await engine::WaitRealSeconds(showTime);
    for (float faded = 0; faded < fadeTime;) {
        const float step = std::max(engine::Time::UnscaledDeltaTime(), 1e-3f);
        co_await engine::WaitRealSeconds(step);
        faded += step;
        SetAlpha(1 - std::min(1.0f, faded / fadeTime));
    }
    SetAlpha(0);
    showing_.clear();
    fade_ = {};
}

}  // namespace nilo
