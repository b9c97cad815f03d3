/*
 * Holds back a continuation while an interstitial is on screen. ShowInterstitialIfNeeded stores
 * it, and IsInterstitialDue decides from a countdown and a debt flag whether to try an advert. If
 * none is due or none appears, the continuation runs before the call returns; otherwise
 * onInterstitialClosed runs it.
 */
#include "ads/InterstatialAds.h"

#include "ads/AdsManager.h"
#include "engine/ads/internet_reachability.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "common/ZorimDebug.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(InterstatialAds) { type.Field("interstitialLevelInterval", &InterstatialAds::interstitialLevelInterval); }

void InterstatialAds::OnFirstActive() {
    // Starting at 1 makes the first request past the excluded scenes due at once: the countdown
    // drops to 0.
    curlevelInterval = 1;
    adsManager = AdsManager::singleton;
    engine::AdNetworkClient* network = adsManager ? adsManager->Network() : nullptr;
    if (network) network->SetInterstitialListener(this, LifeHandle());
    // Without an advert front every continuation runs at once (see ShowInterstitialIfNeeded).
    if (!adsManager) SetEnabled(false);
}

void InterstatialAds::OnDestroyed() {
    AdsManager* front = adsManager.Get();
    if (engine::AdNetworkClient* network = front ? front->Network() : nullptr)
        network->SetInterstitialListener(nullptr, nullptr);
}

void InterstatialAds::ShowInterstitialIfNeeded(std::function<void()> callback) {
    callbackAfterInterstitial = std::move(callback);
    if (!IsInterstitialDue()) {
        RunCallback();
        return;
    }
    AdsManager* front = adsManager.Get();
    // TryShowInterstitial stands last because it puts the advert on screen; offline it is not even
    // tried.
    if (!front || !engine::InternetReachability::IsReachable() || !front->TryShowInterstitial()) {
        isShowDebt = true;
        RunCallback();
        return;
    }
    // On screen now: the continuation waits for the network to report it closed.
    isShowDebt = false;
}

bool InterstatialAds::IsInterstitialDue() {
    // The countdown moves on even when a debt decides, and paying a debt does not restart it. With
    // an interval of 2, a due advert that fails leaves 2; the next request makes it 1 and shows
    // the owed one, and the request after that reaches 0 and is due again.
    --curlevelInterval;
    if (isShowDebt) return true;
    if (ZorimSceneManager::CurrentSceneID() <= kLastSceneWithoutInterstitial || curlevelInterval > 0) return false;
    curlevelInterval = interstitialLevelInterval;
    return true;
}

void InterstatialAds::RunCallback() {
    // Emptied before the call, because the continuation may itself make a new request, and
    // clearing afterwards would wipe what that request stored.
    std::function<void()> callback = std::move(callbackAfterInterstitial);
    callbackAfterInterstitial = nullptr;
    if (callback) callback();
}

void InterstatialAds::onInterstitialLoaded(bool) { ZorimDebug::Debug("Interstitial loaded"); }
void InterstatialAds::onInterstitialFailedToLoad() { ZorimDebug::Debug("Interstitial failed"); }
void InterstatialAds::onInterstitialShown() { ZorimDebug::Debug("Interstitial opened"); }
void InterstatialAds::onInterstitialClicked() { ZorimDebug::Debug("Interstitial clicked"); }
void InterstatialAds::onInterstitialClosed() { RunCallback(); }
void InterstatialAds::onInterstitialExpired() { ZorimDebug::Debug("Interstitial Expired"); }

}  // namespace nilo
