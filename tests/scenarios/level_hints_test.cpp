// A new player meets every kind of platform, boost or hazard first in the level that explains it: the
// first level (after the tutorial, which shows its own) to use a template that does more than stand
// there as plain ground brings a hint card, so nothing new turns up unexplained.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/shipped_levels.h"

namespace {

nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(std::string(NILO_DEFAULT_ASSET_DIR) + "/" + path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Whether a template carries anything besides a plain platform's or ground's parts: a behaviour, a
// look of its own that changes (a chaos platform), a hazard.
bool DoesMoreThanStand(const std::string& name) {
    static const std::set<std::string> plain = {"BoxCollider2D", "SpriteRenderer", "MovableObject", "Platform"};
    const nlohmann::json t = ReadAsset("templates/" + name + ".json");
    if (t.is_discarded()) return false;
    for (const auto& o : t.value("objects", nlohmann::json::array()))
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (!plain.count(c.value("type", ""))) return true;
    return false;
}

TEST(LevelHints, EachNewKindComesWithAHintInTheLevelWhereItFirstAppears) {
    const auto levels = testsupport::ShippedLevels();
    ASSERT_FALSE(levels.empty());
    std::set<std::string> met;
    for (const testsupport::ShippedLevel& level : levels) {
        const nlohmann::json scene = ReadAsset("scenes/" + level.scene + ".json");
        ASSERT_FALSE(scene.is_discarded()) << level.scene;
        std::set<std::string> used;
        bool hasHint = false;
        for (const auto& o : scene.at("objects")) {
            const std::string t = o.value("template", "");
            if (t == "NewPlatformHint") hasHint = true;
            else if (!t.empty()) used.insert(t);
        }
        const bool tutorial = met.empty();  // the first level of the catalogue teaches what it shows
        for (const std::string& t : used)
            if (!met.count(t) && !tutorial && DoesMoreThanStand(t) && !hasHint)
                ADD_FAILURE() << level.scene << " is the first to use " << t << " and shows no hint card for it";
        met.insert(used.begin(), used.end());
    }
}

}  // namespace
