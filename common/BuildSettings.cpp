/*
 * Reads the store page addresses from a JSON object and keeps them in a static copy for the
 * running engine. Load is strict: an unknown key or a value that is not a string fails the whole
 * file.
 */
#include "common/BuildSettings.h"

#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace nilo {

bool BuildSettings::Load(const engine::AssetStore& assets, BuildSettings& out, std::string& error) {
    nlohmann::json doc;
    if (!assets.ReadJson("build_settings.json", doc, error)) return false;
    if (!doc.is_object()) return error = "build_settings.json: expected an object", false;
    // Filled aside and moved out at the end, so a failed load leaves the caller's settings
    // untouched.
    BuildSettings s;
    for (auto& [key, value] : doc.items()) {
        std::string* field = key == "storePageAndroid" ? &s.storePageAndroid
                             : key == "storePageIOS"   ? &s.storePageIOS
                                                       : nullptr;
        // The consent screen and the advert front read their own.
        if (key == "comment" || key == "privacyPolicy" || key == "adNetworkApplicationKey") continue;
        if (!field) return error = "build_settings.json: unknown key '" + key + "'", false;
        if (!value.is_string()) return error = "build_settings.json, key '" + key + "': expected a string", false;
        *field = value.get<std::string>();
    }
    out = std::move(s);
    return true;
}

const BuildSettings& BuildSettings::Current() {
    static BuildSettings settings;
    static std::string loadedFrom;
    static bool loaded = false;
    engine::Engine* e = engine::Engine::Current();
    const std::string root = e ? e->Assets().Root() : std::string();
    if (!loaded || root != loadedFrom) {
        // Marked as loaded before reading, so a broken file is not read and logged again on every
        // call, only after the assets root changes.
        loaded = true;
        loadedFrom = root;
        settings = {};
        std::string error;
        if (e && !Load(e->Assets(), settings, error)) engine::Log::Error(error);
    }
    // The reference stays valid, but its contents are replaced when another root is loaded.
    return settings;
}

}  // namespace nilo
