#pragma once
// The settings of this build that are not designer data of a scene, read from
// assets/build_settings.json: here the app's store pages (the privacy page is the consent screen's).
// A missing or broken file is reported once; the addresses are then empty and opening them does
// nothing.
#include <string>

namespace engine {
class AssetStore;
}

namespace nilo {

struct BuildSettings {
    std::string storePageAndroid;
    std::string storePageIOS;

    // Of the running engine's assets (read again when the assets folder changes).
    static const BuildSettings& Current();
    // False with one message naming the file and the key.
    static bool Load(const engine::AssetStore& assets, BuildSettings& out, std::string& error);
};

}  // namespace nilo
