/*
 * Reads the settings file into a fresh `AdNetworkSettings`, checking field by field and stopping
 * at the first problem. Absent fields keep the struct's defaults. The result reaches `out` only
 * after the last check, so a failed load leaves the caller's settings as they were.
 */
#include "engine/ads/ad_network_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/asset_store.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// An absent key counts as success and leaves `out` alone. The type is tested before the value is
// read, because get would throw on text.
bool ReadSeconds(const Json& doc, const char* key, float& out, std::string& error) {
    if (!doc.contains(key)) return true;
    const Json& v = doc[key];
    if (!v.is_number() || v.get<double>() < 0) {
        error = std::string(AdNetworkSettings::kAsset) + ": \"" + key + "\" must be a number of seconds, 0 or more";
        return false;
    }
    out = v.get<float>();
    return true;
}

// `where` places the field inside a list: with "cards[2]." and the key "title" the message reads
// cards[2]."title" must be text.
bool ReadText(const Json& doc, const char* key, std::string& out, std::string& error, const std::string& where) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_string()) {
        error = std::string(AdNetworkSettings::kAsset) + ": " + where + "\"" + key + "\" must be text";
        return false;
    }
    out = doc[key].get<std::string>();
    return true;
}

}  // namespace

bool LoadAdNetworkSettings(const AssetStore& assets, AdNetworkSettings& out, std::string& error) {
    Json doc;
    if (!assets.ReadJson(AdNetworkSettings::kAsset, doc, error)) return false;
    if (!doc.is_object()) {
        error = std::string(AdNetworkSettings::kAsset) + ": expected an object";
        return false;
    }
    AdNetworkSettings s;
    // The chain stops at the first failure, so `error` holds that one message.
    if (!ReadText(doc, "cardTemplate", s.cardTemplate, error, "") ||
        !ReadSeconds(doc, "loadDelayMin", s.loadDelayMin, error) ||
        !ReadSeconds(doc, "loadDelayMax", s.loadDelayMax, error) ||
        !ReadSeconds(doc, "retryDelay", s.retryDelay, error) ||
        !ReadSeconds(doc, "expireSeconds", s.expireSeconds, error) ||
        !ReadSeconds(doc, "interstitialSeconds", s.interstitialSeconds, error) ||
        !ReadSeconds(doc, "rewardedSeconds", s.rewardedSeconds, error))
        return false;
    // Compared after both are read, since either may be a default: a file giving only a
    // loadDelayMin of 4 fails against the default maximum of 3.
    if (s.loadDelayMax < s.loadDelayMin) {
        error = std::string(AdNetworkSettings::kAsset) + ": \"loadDelayMax\" is below \"loadDelayMin\"";
        return false;
    }
    if (doc.contains("failureRate")) {
        const Json& v = doc["failureRate"];
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
            error = std::string(AdNetworkSettings::kAsset) + ": \"failureRate\" must be a number from 0 to 1";
            return false;
        }
        s.failureRate = v.get<float>();
    }
    if (doc.contains("cards")) {
        if (!doc["cards"].is_array()) {
            error = std::string(AdNetworkSettings::kAsset) + ": \"cards\" must be a list";
            return false;
        }
        for (size_t i = 0; i < doc["cards"].size(); ++i) {
            const Json& c = doc["cards"][i];
            const std::string where = "cards[" + std::to_string(i) + "].";
            if (!c.is_object()) {
                // The prefix ends in a dot meant for a field name, so it is cut off here.
                error = std::string(AdNetworkSettings::kAsset) + ": " + where.substr(0, where.size() - 1) +
                        " must be an object";
                return false;
            }
            AdCardText card;
            // A card without a title or text is still kept, with that part empty.
            if (!ReadText(c, "title", card.title, error, where) || !ReadText(c, "text", card.text, error, where))
                return false;
            s.cards.push_back(std::move(card));
        }
    }
    out = std::move(s);
    return true;
}

}  // namespace engine
