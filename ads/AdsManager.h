#pragma once
// The game's single front to the ad network, alive for the whole run of the application: starts the
// network once the player has consented, shows the rewarded video and the interstitial, and grants
// the continue that a rewarded video watched to the end buys on the lose panel.
#include <atomic>
#include <string>

#include "engine/ads/ad_network.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace nilo {

class AdsManager : public engine::Component, public engine::RewardedVideoListener {
public:
    static constexpr const char* kBuildSettings = "build_settings.json";
    static constexpr const char* kApplicationKey = "adNetworkApplicationKey";

    static inline AdsManager* singleton = nullptr;

    // A rewarded video was watched to the end (main thread): first the lose panel is asked to
    // close, then she is put back, then the continue is announced (the pause panel opens on it).
    engine::Event<> OnContinueGranting;
    engine::Event<> OnVideoSuccessfulyWatched;

    ~AdsManager() override;

    bool IsRewardedLoaded() const { return isRewardedLoaded_; }

    // Called by the consent screen once the player has consented.
    void Initialize();
    // How often Initialize was called: once a run after a yes, never without one.
    int TimesInitialized() const { return timesInitialized_; }
    void ShowRewarded();
    // True when an interstitial was loaded and is now on screen.
    bool TryShowInterstitial();
    void Destroy();
    // The ad network of this build; null when it has none.
    engine::AdNetworkClient* Network() const;

    // Rewarded-video listener.
    void onRewardedVideoLoaded(bool precache) override;
    void onRewardedVideoFailedToLoad() override;
    void onRewardedVideoShown() override {}
    // Any thread: only queues the continue on the main-thread task queue.
    void onRewardedVideoFinished(double amount, std::string name) override;
    void onRewardedVideoClosed(bool) override {}
    void onRewardedVideoExpired() override {}

    void OnCreate() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroyed() override;

private:
    void GrantContinue();
    bool ReadApplicationKey(std::string& key) const;

    bool isRewardedLoaded_ = false;
    int timesInitialized_ = 0;
    bool isDuplicate_ = false;
};

}  // namespace nilo
