#pragma once
// Decides whether the step to the next level is preceded by an interstitial: one is due every
// interstitialLevelInterval level ends past the first catalogue entries, and one that was due but
// could not be shown (nothing loaded, or offline) is owed to the next request. The continuation runs
// exactly once: at once, or when the interstitial on screen closes.
#include <functional>

#include "engine/ads/ad_network.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class AdsManager;

class InterstatialAds : public engine::Component, public engine::InterstitialListener {
public:
    // Scenes up to this catalogue index never get an interstitial of their own (a debt still shows).
    static constexpr int kLastSceneWithoutInterstitial = 7;

    engine::Ref<AdsManager> adsManager;
    std::function<void()> callbackAfterInterstitial;
    bool isShowDebt = false;
    int interstitialLevelInterval = 2;  // designer-set
    int curlevelInterval = 1;

    void ShowInterstitialIfNeeded(std::function<void()> callback);

    // Interstitial listener.
    void onInterstitialLoaded(bool isPrecache) override;
    void onInterstitialFailedToLoad() override;
    void onInterstitialShown() override;
    void onInterstitialClicked() override;
    void onInterstitialClosed() override;
    void onInterstitialExpired() override;

    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool IsInterstitialDue();
    // Takes the stored continuation and runs it, so it can never run twice.
    void RunCallback();
};

}  // namespace nilo
