// No light in the game flashes more than three times a second, and under the reduced-flashing
// assist the storm's lightning glows slowly instead, on the real world-3 level through the real host.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Assists.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/storage/preferences_service.h"
#include "support/hosted_game.h"

namespace {

using Keys = std::vector<std::pair<double, double>>;

// The moments at which an opacity track reaches a peak of at least half, each peak counted once the
// light has dimmed by a third or more since the one before: what the eye sees as separate flashes.
std::vector<double> Flashes(const Keys& keys) {
    std::vector<double> at;
    double lowSinceLast = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const double a = keys[i].second;
        lowSinceLast = std::min(lowSinceLast, a);
        const bool peak = a >= 0.5 && (i == 0 || keys[i - 1].second < a) && (i + 1 == keys.size() || keys[i + 1].second <= a);
        if (peak && (at.empty() || a - lowSinceLast >= 1.0 / 3)) {
            at.push_back(keys[i].first);
            lowSinceLast = a;
        }
    }
    return at;
}

TEST(Flashing, NoLightOfTheGameFlashesMoreThanThreeTimesASecond) {
    int tracks = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(NILO_DEFAULT_ASSET_DIR) + "/animation")) {
        std::ifstream in(file.path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_object() || !j.contains("clips")) continue;
        for (const auto& [clip, body] : j["clips"].items())
            for (const auto& track : body.value("tracks", nlohmann::json::array())) {
                const std::string property = track.value("property", "");
                if (property.find(".a") == std::string::npos) continue;
                Keys keys;
                for (const auto& k : track["keys"]) keys.emplace_back(k[0].get<double>(), k[1].get<double>());
                ++tracks;
                const std::vector<double> flashes = Flashes(keys);
                for (size_t i = 1; i < flashes.size(); ++i)
                    EXPECT_GE(flashes[i] - flashes[i - 1], 1.0 / 3 - 1e-9)
                        << file.path().filename() << " " << clip << " " << property << " at " << flashes[i];
            }
    }
    EXPECT_GT(tracks, 2) << "the storm's lightning is among them";
}

TEST(Flashing, ReducedFlashingTurnsTheStormsLightningIntoASlowGlow) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "as designed");
        testsupport::HostedGame game;
        ASSERT_TRUE(game.Started());
        nilo::Assists::SetReduceFlashing(game.Engine(), reduced);
        ASSERT_TRUE(game.Open("Level 18"));
        game.Frames(5);
        int lights = 0;
        for (const char* name : {"Lightning", "Lightning On The Ridges", "Far Lightning", "Far Lightning On The Ridges"}) {
            engine::SceneObject* o = game.Engine().Find(name);
            ASSERT_TRUE(o) << name;
            EXPECT_EQ(o->GetComponent<engine::Animator>()->CurrentStateName(), reduced ? "Glow" : "Distant") << name;
            ++lights;
        }
        EXPECT_EQ(lights, 4);
    }
}

}  // namespace
