#pragma once
// A real engine with the interface pass on a null drawing target, the analytics log in a temporary folder, the local ad
// network with quick settings, and the advert front of the game (assets/templates/AdvertFront.json).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/AdvertFront.h"
#include "ads/AnalitycsManager.h"
#include "ads/InterstatialAds.h"
#include "ads/TaskExecutorScript.h"
#include "engine/ads/internet_reachability.h"
#include "engine/ads/local_ad_network.h"
#include "engine/analytics/analytics_log.h"
#include "engine/core/scene_loader.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace testsupport {

class AdvertFixture : public GameFixture {
protected:
    AdvertFixture() : GameFixture(nilo::SystemProfile::LogicWithInterface()), backend(engine::CreateNullBackend(1280, 720)) {
        engine->AddSystem<engine::RenderSystem>(*backend);
        analytics = engine->AddSystem<engine::AnalyticsLog>(std::filesystem::path(data.Path()) / "analytics.jsonl");
        engine::AdNetworkSettings s;
        s.loadDelayMin = s.loadDelayMax = 0.5f;
        s.failureRate = 0;
        s.interstitialSeconds = 1;
        s.rewardedSeconds = 2;
        network = engine->AddSystem<engine::LocalAdNetwork>(*engine, s, 1);
        engine->CreateScene("Boot");
        front = nilo::InstallAdvertFront(*engine);
        Frames(1);
    }
    ~AdvertFixture() override {
        engine::InternetReachability::SetReachable(true);
        engine.reset();  // before the drawing target it draws on
    }

    nilo::AdsManager* Ads() const { return nilo::AdsManager::singleton; }
    nilo::InterstatialAds* Pacer() const { return front->GetComponent<nilo::InterstatialAds>(); }
    nilo::TaskExecutorScript* Executor() const { return nilo::TaskExecutorScript::singleton.load(); }

    // A real scene of the game, loaded as the scene manager would.
    void LoadGameScene(const std::string& name, engine::LoadMode mode = engine::LoadMode::Single) {
        std::string error;
        ASSERT_NE(engine->Loader().LoadSceneNow(name, mode, &error), nullptr) << error;
    }
    template <class P>
    bool RunUntil(P done, int limit = 60 * 30) {
        for (int i = 0; i < limit && !done(); ++i) engine->RunFrame(kFrame);
        return done();
    }
    // The events written so far, each parsed (a line that is not JSON fails the test).
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(data.File("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            out.push_back(j);
        }
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& e : Events()) out.push_back(e["event"].get<std::string>());
        return out;
    }

    std::unique_ptr<engine::RenderBackend> backend;
    TempDir data;
    engine::AnalyticsLog* analytics = nullptr;
    engine::LocalAdNetwork* network = nullptr;
    engine::SceneObject* front = nullptr;
};

}  // namespace testsupport
