#pragma once
// The client side of an ad network, as the game calls it: test mode, initialisation with the
// application key, the ad kinds and the consent flag, muting, listeners, loaded tests, show, and the
// application active again. A network reports through the two listeners; every notification comes on
// the main thread except the rewarded video's "finished", which a network may send from a thread of
// its own (so a listener must only hand it on to the main thread).
#include <memory>
#include <string>

#include "engine/core/ref.h"

namespace engine {

class Engine;

// Ad kinds; combined as flags in Initialize.
enum AdKind : unsigned { AdInterstitial = 1u << 0, AdRewardedVideo = 1u << 1 };

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool precache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShown() = 0;
    // May come from the network's own thread.
    virtual void onRewardedVideoFinished(double amount, std::string name) = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void onInterstitialLoaded(bool isPrecache) = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialClicked() = 0;
    virtual void onInterstitialClosed() = 0;
    virtual void onInterstitialExpired() = 0;
};

class AdNetworkClient {
public:
    virtual ~AdNetworkClient() = default;
    virtual void SetTesting(bool testing) = 0;
    // Starts loading the given kinds. The key is a secret of the build: networks never log it.
    virtual void Initialize(const std::string& applicationKey, unsigned adKinds, bool consent) = 0;
    virtual void MuteVideosIfCallsMuted(bool mute) = 0;
    // A listener is held weakly through its owner's life flag: one that has gone is never called.
    virtual void SetRewardedVideoListener(RewardedVideoListener* listener, std::shared_ptr<LifeFlag> life) = 0;
    virtual void SetInterstitialListener(InterstitialListener* listener, std::shared_ptr<LifeFlag> life) = 0;
    virtual bool IsLoaded(AdKind kind) const = 0;
    // False when no advert of that kind is loaded (or one is already on screen).
    virtual bool Show(AdKind kind) = 0;
    virtual void OnResume() = 0;

    // The network installed in an engine; null when the build has none.
    static AdNetworkClient* Of(Engine& engine);
};

}  // namespace engine
