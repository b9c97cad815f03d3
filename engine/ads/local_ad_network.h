#pragma once
// An ad network that runs on this machine, behind the same client interface a real one would stand
// behind. Once initialised it "loads" each kind after a delay drawn from its settings, fails a share of
// the loads (and tries again later), and shows an advert as a full-screen card of our own over the
// game: a picture and text about the game, a countdown, and a "Close" button once it may be closed.
// Loads and the card follow the engine's real clock (virtual in headless runs) and its own generator,
// seeded from the run's seed, so a headless run repeats exactly.
//
// Like a real network it reports the rewarded video's end from a thread of its own; every other
// notification comes on the main thread at the end of a frame, or from the card's button.
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/ad_network.h"
#include "engine/ads/ad_network_settings.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/math/random.h"

namespace engine {

class SceneObject;
class UIText;

class LocalAdNetwork : public EngineSystem, public AdNetworkClient {
public:
    LocalAdNetwork(Engine& engine, AdNetworkSettings settings, unsigned seed);
    ~LocalAdNetwork() override;

    // Adds the network with the settings asset; a broken asset is reported once and leaves the
    // network off (it then loads nothing, and every advert request finds nothing loaded).
    static LocalAdNetwork& Install(Engine& engine, unsigned seed);
    static LocalAdNetwork* Of(Engine& engine);

    // AdNetworkClient
    void SetTesting(bool testing) override { testing_ = testing; }
    void Initialize(const std::string& applicationKey, unsigned adKinds, bool consent) override;
    void MuteVideosIfCallsMuted(bool mute) override { muted_ = mute; }
    void SetRewardedVideoListener(RewardedVideoListener* listener, std::shared_ptr<LifeFlag> life) override;
    void SetInterstitialListener(InterstitialListener* listener, std::shared_ptr<LifeFlag> life) override;
    bool IsLoaded(AdKind kind) const override;
    bool Show(AdKind kind) override;
    void OnResume() override { ++resumes_; }

    void OnFrameEnd(Engine& engine) override;

    // The card on screen.
    bool IsShowing() const { return showing_ != 0; }
    AdKind ShowingKind() const { return static_cast<AdKind>(showing_); }
    bool CanClose() const { return closable_; }
    // What the close button does; ignored before the advert may be closed.
    void CloseCard();
    SceneObject* Card() const { return card_.Get(); }

    // The rewarded video's end is reported from a thread of its own, which the main thread by default
    // waits for at once, so a run repeats frame for frame. Beside the game, the thread runs on while
    // the frames go on, as a real network's would; WaitForReports waits for it to end.
    void SetReportsBesideTheGame(bool on) { besideTheGame_ = on; }
    void WaitForReports();

    bool IsInitialized(AdKind kind) const { return Slot(kind).wanted; }
    bool IsTesting() const { return testing_; }
    bool IsMuted() const { return muted_; }
    bool HasConsent() const { return consent_; }
    int Resumes() const { return resumes_; }
    const AdNetworkSettings& Settings() const { return settings_; }

private:
    struct AdSlot {
        bool wanted = false;  // initialised for this kind
        bool loaded = false;
        double loadDue = -1;  // real time at which the pending load reports; -1: none pending
        double loadedAt = 0;
    };
    AdSlot& Slot(AdKind kind) { return kind == AdRewardedVideo ? rewarded_ : interstitial_; }
    const AdSlot& Slot(AdKind kind) const { return kind == AdRewardedVideo ? rewarded_ : interstitial_; }
    double Now() const;
    void RequestLoad(AdKind kind, float delay);
    void FinishLoad(AdKind kind);
    void ShowCard(AdKind kind);
    void UpdateCard();
    void FinishRewardedOnNetworkThread();
    RewardedVideoListener* Rewarded() const;
    InterstitialListener* Interstitial() const;

    Engine& engine_;
    AdNetworkSettings settings_;
    Random random_;
    AdSlot interstitial_;
    AdSlot rewarded_;
    bool testing_ = true;
    bool muted_ = false;
    bool consent_ = false;
    int resumes_ = 0;
    bool keyReported_ = false;
    bool off_ = false;  // its settings did not load

    RewardedVideoListener* rewardedListener_ = nullptr;
    std::shared_ptr<LifeFlag> rewardedLife_;
    InterstitialListener* interstitialListener_ = nullptr;
    std::shared_ptr<LifeFlag> interstitialLife_;

    unsigned showing_ = 0;  // AdKind on screen, 0: none
    double shownAt_ = 0;
    bool closable_ = false;
    bool rewardFinished_ = false;
    bool besideTheGame_ = false;
    std::thread reportThread_;
    size_t nextCard_ = 0;
    Ref<SceneObject> card_;
    Ref<UIText> countdown_;
};

}  // namespace engine
