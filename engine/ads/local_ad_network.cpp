/*
 * Plays an ad network inside the game itself: timed loads that may fail, a card with a countdown,
 * and reports to the two listeners. Each kind has a slot that goes from waiting for its due time
 * to loaded, then shown, and back to waiting when the card closes or the advert expires.
 * OnFrameEnd drives loads, expiry and the countdown by the engine's realtime clock, while Show and
 * CloseCard begin and end an advert. One advert is on screen at a time; showing_ holds its kind,
 * or 0 for none. A kind loads only once Initialize has asked for it.
 */
#include "engine/ads/local_ad_network.h"

#include <cmath>
#include <thread>

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

namespace engine {

namespace {

constexpr int kCloseTag = 1;
constexpr const char* kCardName = "AdCard";

// Searches depth first and returns the first match; the root's own name is not tested.
SceneObject* FindDescendant(SceneObject& root, std::string_view name) {
    for (Transform* child : root.GetTransform().Children()) {
        SceneObject& o = child->Object();
        if (o.Name() == name) return &o;
        if (SceneObject* deeper = FindDescendant(o, name)) return deeper;
    }
    return nullptr;
}

// A card without that descendant, or with no text on it, is left as it is, so a template may omit
// parts.
void SetText(SceneObject& root, std::string_view name, const std::string& text) {
    if (SceneObject* o = FindDescendant(root, name))
        if (auto* t = o->GetComponent<UIText>()) t->SetText(text);
}

}  // namespace

AdNetworkClient* AdNetworkClient::Of(Engine& engine) { return engine.GetSystem<AdNetworkClient>(); }

LocalAdNetwork::LocalAdNetwork(Engine& engine, AdNetworkSettings settings, unsigned seed)
    : engine_(engine), settings_(std::move(settings)), random_(seed) {}

// Destroying a std::thread that is still joinable ends the program, so the last report is joined
// first.
LocalAdNetwork::~LocalAdNetwork() { WaitForReports(); }

void LocalAdNetwork::WaitForReports() {
    if (reportThread_.joinable()) reportThread_.join();
}

// A second call returns the network already there and ignores the new seed. When the settings
// can't be read the network is still installed, but off: Initialize then does nothing, so no
// advert loads and Show returns false.
LocalAdNetwork& LocalAdNetwork::Install(Engine& engine, unsigned seed) {
    if (LocalAdNetwork* existing = Of(engine)) return *existing;
    AdNetworkSettings settings;
    std::string error;
    const bool loaded = LoadAdNetworkSettings(engine.Assets(), settings, error);
    if (!loaded) Log::Error("ad network: " + error + "; adverts are off");
    LocalAdNetwork& network = *engine.AddSystem<LocalAdNetwork>(engine, std::move(settings), seed);
    network.off_ = !loaded;
    return network;
}

LocalAdNetwork* LocalAdNetwork::Of(Engine& engine) { return engine.GetSystem<LocalAdNetwork>(); }

double LocalAdNetwork::Now() const { return engine_.GetClock().realtime; }

void LocalAdNetwork::SetRewardedVideoListener(RewardedVideoListener* listener, std::shared_ptr<LifeFlag> life) {
    // A listener that goes away is never called by a report still on its way.
    WaitForReports();
    rewardedListener_ = listener;
    rewardedLife_ = std::move(life);
}

void LocalAdNetwork::SetInterstitialListener(InterstitialListener* listener, std::shared_ptr<LifeFlag> life) {
    interstitialListener_ = listener;
    interstitialLife_ = std::move(life);
}

// A listener registered without a life flag counts as alive for as long as it is set.
RewardedVideoListener* LocalAdNetwork::Rewarded() const {
    return rewardedListener_ && (!rewardedLife_ || rewardedLife_->alive) ? rewardedListener_ : nullptr;
}

InterstitialListener* LocalAdNetwork::Interstitial() const {
    return interstitialListener_ && (!interstitialLife_ || interstitialLife_->alive) ? interstitialListener_ : nullptr;
}

void LocalAdNetwork::Initialize(const std::string& applicationKey, unsigned adKinds, bool consent) {
    if (off_) return;
    // The key is a secret of the build: it is checked, never printed.
    if (applicationKey.empty()) {
        if (!keyReported_) Log::Error("ad network: initialised without an application key; adverts are off");
        keyReported_ = true;
        return;
    }
    consent_ = consent;
    for (AdKind kind : {AdInterstitial, AdRewardedVideo}) {
        // A repeated call starts only kinds not asked for before, so it never restarts a load
        // under way or drops a loaded advert.
        if (!(adKinds & kind) || Slot(kind).wanted) continue;
        Slot(kind).wanted = true;
        RequestLoad(kind, random_.Range(settings_.loadDelayMin, settings_.loadDelayMax));
    }
}

// Only notes when the load is due; OnFrameEnd finishes it. Asked at 10 s with a delay of 2, it is
// due at 12.
void LocalAdNetwork::RequestLoad(AdKind kind, float delay) {
    AdSlot& slot = Slot(kind);
    slot.loaded = false;
    slot.loadDue = Now() + delay;
}

void LocalAdNetwork::FinishLoad(AdKind kind) {
    AdSlot& slot = Slot(kind);
    // A negative due time means no load is pending. It is cleared first because a failure sets a
    // new one just below.
    slot.loadDue = -1;
    // With a rate of 0.2, a draw of 0.15 fails and one of 0.5 succeeds.
    const bool failed = random_.Value() < settings_.failureRate;
    if (failed) {
        RequestLoad(kind, settings_.retryDelay);
        if (kind == AdRewardedVideo) {
            if (auto* l = Rewarded()) l->onRewardedVideoFailedToLoad();
        } else if (auto* l = Interstitial()) {
            l->onInterstitialFailedToLoad();
        }
        return;
    }
    slot.loaded = true;
    slot.loadedAt = Now();
    if (kind == AdRewardedVideo) {
        if (auto* l = Rewarded()) l->onRewardedVideoLoaded(false);
    } else if (auto* l = Interstitial()) {
        l->onInterstitialLoaded(false);
    }
}

bool LocalAdNetwork::IsLoaded(AdKind kind) const { return Slot(kind).loaded; }

bool LocalAdNetwork::Show(AdKind kind) {
    if (showing_ || !Slot(kind).loaded) return false;
    // Made before any state changes, so if the card can't be created the advert stays loaded and
    // can be shown later.
    SceneObject* card = engine_.InstantiateTemplate(settings_.cardTemplate);
    if (!card) return false;  // the loader has said why
    // Named as the template names it, not as a copy: tools and scripts look for it by that name.
    card->SetName(kCardName);
    engine_.KeepAcrossLoads(card);
    card_ = card;
    // The advert is used up now, but the next load of this kind is requested only when the card
    // closes.
    Slot(kind).loaded = false;
    showing_ = kind;
    shownAt_ = Now();
    closable_ = false;
    rewardFinished_ = false;
    ShowCard(kind);
    // The card takes the screen as a real advert's activity would; the game hears it lose focus.
    engine_.NotifyApplicationFocus(false);
    if (kind == AdRewardedVideo) {
        if (auto* l = Rewarded()) l->onRewardedVideoShown();
    } else if (auto* l = Interstitial()) {
        l->onInterstitialShown();
    }
    return true;
}

void LocalAdNetwork::ShowCard(AdKind kind) {
    SceneObject& card = *card_;
    if (!settings_.cards.empty()) {
        // The remainder wraps the running count: three cards are shown as 0, 1, 2, then 0 again.
        const AdCardText& content = settings_.cards[nextCard_++ % settings_.cards.size()];
        SetText(card, "Title", content.title);
        SetText(card, "Text", content.text);
    }
    SetText(card, "Kind", kind == AdRewardedVideo ? "Rewarded video" : "Advert");
    SceneObject* countdown = FindDescendant(card, "Countdown");
    countdown_ = countdown ? countdown->GetComponent<UIText>() : nullptr;
    if (SceneObject* close = FindDescendant(card, "Close")) {
        // Hidden until UpdateCard finds that the advert has run its length.
        close->SetActive(false);
        if (auto* button = close->GetComponent<UIButton>()) button->onClick.Add(this, kCloseTag, [this] { CloseCard(); });
    }
    // Fills in the countdown at once instead of leaving the template's text up until the frame
    // ends.
    UpdateCard();
}

void LocalAdNetwork::UpdateCard() {
    const double elapsed = Now() - shownAt_;
    const bool rewarded = showing_ == AdRewardedVideo;
    const double length = rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    // Rounds up to whole seconds: 2.5 s into an 8 s video shows 6. The tiny subtraction keeps a
    // remainder a hair above 5 from showing as 6.
    const int left = static_cast<int>(std::ceil(length - elapsed - 1e-9));
    if (!closable_ && elapsed >= length) {
        closable_ = true;
        if (SceneObject* card = card_.Get())
            if (SceneObject* close = FindDescendant(*card, "Close")) close->SetActive(true);
        if (rewarded && !rewardFinished_) {
            // CloseCard passes this flag to the listener, so it tells a video watched to its end
            // from one cut short.
            rewardFinished_ = true;
            FinishRewardedOnNetworkThread();
        }
    }
    if (UIText* text = countdown_.Get()) {
        if (closable_) text->SetText(rewarded ? "Reward earned" : "");
        else text->SetText((rewarded ? "Reward in " : "Close in ") + std::to_string(left) + " s");
    }
}

void LocalAdNetwork::FinishRewardedOnNetworkThread() {
    // Looked up here on the main thread; the report thread gets the plain pointer and does not
    // check the life flag again.
    RewardedVideoListener* listener = Rewarded();
    if (!listener) return;
    const double amount = 1;
    // A real network's player thread reports the end; the main thread waits for the report to be
    // handed over, so the run stays the same frame for frame.
#ifdef __EMSCRIPTEN__
    // A browser page has one thread; the report is made on it, at the same moment of the frame.
    listener->onRewardedVideoFinished(amount, "continue");
#else
    // Assigning over a std::thread that is still joinable would end the program, so the former
    // report is joined first.
    WaitForReports();
    reportThread_ = std::thread([listener, amount] { listener->onRewardedVideoFinished(amount, "continue"); });
    // With besideTheGame_ set the report runs on alongside the frame, and is joined by the next
    // report, a change of rewarded listener or the destructor.
    if (!besideTheGame_) WaitForReports();
#endif
}

void LocalAdNetwork::CloseCard() {
    if (!showing_ || !closable_) return;
    // Read before showing_ is cleared, since the reload and the report below still need the kind.
    const AdKind kind = ShowingKind();
    if (SceneObject* card = card_.Get()) engine_.Destroy(card);
    card_ = nullptr;
    countdown_ = nullptr;
    // Cleared before anyone is told, so a listener may show a loaded advert of the other kind from
    // its closed callback.
    showing_ = 0;
    closable_ = false;
    // The network precaches the next advert of the kind straight away.
    RequestLoad(kind, random_.Range(settings_.loadDelayMin, settings_.loadDelayMax));
    engine_.NotifyApplicationFocus(true);
    if (kind == AdRewardedVideo) {
        if (auto* l = Rewarded()) l->onRewardedVideoClosed(rewardFinished_);
    } else if (auto* l = Interstitial()) {
        l->onInterstitialClosed();
    }
}

void LocalAdNetwork::OnFrameEnd(Engine&) {
    const double now = Now();
    for (AdKind kind : {AdInterstitial, AdRewardedVideo}) {
        AdSlot& slot = Slot(kind);
        if (slot.loadDue >= 0 && now >= slot.loadDue) FinishLoad(kind);
        // Tested after FinishLoad, whose listener may already have shown the advert; loaded is
        // then false and nothing expires. With a limit of 60, an advert loaded at 100 s goes at
        // 160.
        if (slot.loaded && settings_.expireSeconds > 0 && now - slot.loadedAt >= settings_.expireSeconds) {
            RequestLoad(kind, random_.Range(settings_.loadDelayMin, settings_.loadDelayMax));
            if (kind == AdRewardedVideo) {
                if (auto* l = Rewarded()) l->onRewardedVideoExpired();
            } else if (auto* l = Interstitial()) {
                l->onInterstitialExpired();
            }
        }
    }
    if (showing_) {
        // A card destroyed by someone else (a scene unload of the persistent objects) ends the advert.
        if (!card_) {
            // CloseCard refuses while the advert is not closable, so this lets it through. If the
            // video had not reached its end, its listener hears that it closed unfinished.
            closable_ = true;
            CloseCard();
            return;
        }
        UpdateCard();
    }
}

}  // namespace engine
