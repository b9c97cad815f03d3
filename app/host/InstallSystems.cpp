#include "app/host/InstallSystems.h"

#include "engine/ads/local_ad_network.h"
#include "engine/analytics/analytics_log.h"
#include "engine/audio/audio_service.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics2d.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "common/Assists.h"
#include "common/Controls.h"
#include "common/GameLayers.h"

namespace nilo {

engine::EngineOptions GameEngineOptions(engine::EngineOptions options) {
    // Replaces layer names the caller may have set; the other options pass through as given.
    options.layerNames = GameLayers::Names();
    return options;
}

bool InstallSystems(engine::Engine& engine, const SystemProfile& profile, std::string& error) {
    engine::InputSystem::Install(engine);
    // The player's own keys and buttons and the assists, as the preferences keep them.
    Controls::Apply(engine);
    Assists::Apply(engine);
    if (profile.interface) engine::UISystem::Install(engine);
    engine::Physics2D::Install(engine);
    if (profile.backend) engine.AddSystem<engine::RenderSystem>(*profile.backend);
    if (profile.sound != SystemProfile::Sound::Off) {
        const auto output = profile.sound == SystemProfile::Sound::Device ? engine::AudioOutput::Device
                                                                          : engine::AudioOutput::Null;
        engine::AudioService& audio = engine::AudioService::Install(engine, output);
        if (!audio.LoadError().empty()) {
            error = audio.LoadError();
            return false;
        }
    }
    if (profile.services) {
        // The analytics log goes into the data folder; the ad network repeats with the run's seed.
        engine::AnalyticsLog::Install(engine);
        engine::LocalAdNetwork::Install(engine, engine.Options().seed);
    }
    return true;
}

}  // namespace nilo
