#pragma once
// How the local ad network behaves (assets/settings/AdNetwork.json): how long loads take and how
// often they fail, how long each advert runs, and what its cards say.
#include <string>
#include <vector>

namespace engine {

class AssetStore;

struct AdCardText {
    std::string title;
    std::string text;
};

struct AdNetworkSettings {
    static constexpr const char* kAsset = "settings/AdNetwork.json";

    float loadDelayMin = 1;          // real seconds from a load request to its result
    float loadDelayMax = 3;
    float failureRate = 0.2f;        // share of loads that fail, 0..1
    float retryDelay = 5;            // real seconds before a failed load is tried again
    float expireSeconds = 0;         // a loaded advert expires after this long unshown; 0: never
    float interstitialSeconds = 3;   // until an interstitial may be closed
    float rewardedSeconds = 8;       // the rewarded video's length: it may be closed at its end
    std::string cardTemplate = "AdCard";
    std::vector<AdCardText> cards;   // shown in turn
};

// False with one message naming the file and the field on any problem.
bool LoadAdNetworkSettings(const AssetStore& assets, AdNetworkSettings& out, std::string& error);

}  // namespace engine
