/*
 * Starts the ad network, shows its rewarded video and its interstitial, and turns a finished
 * rewarded video into a continue. One instance claims the static pointer and is kept across loads;
 * an instance that fails to claim it destroys its own object. The network is asked for again at
 * each use, and a build without one is a normal case. Initialize registers the listener as its
 * last step, and a finish report then goes through the task queue to GrantContinue on the main
 * thread.
 */
#include "ads/AdsManager.h"

#include "ads/TaskExecutorScript.h"
#include "engine/core/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/singleton.h"
#include "level/LevelManager.h"
#include "common/ZorimDebug.h"

namespace nilo {

NILO_COMPONENT(AdsManager) {}

AdsManager::~AdsManager() { engine::ReleaseSingleton(singleton, this); }

void AdsManager::OnCreate() {
    if (!engine::ClaimSingleton(singleton, this)) {
        isDuplicate_ = true;
        GetEngine().Destroy(&Object());
        return;
    }
    GetEngine().KeepAcrossLoads(&Object());
}

void AdsManager::OnDestroyed() {
    engine::ReleaseSingleton(singleton, this);
    // A duplicate stops here: clearing the listener would cut off the reports to the instance that
    // holds the singleton.
    if (isDuplicate_) return;
    if (engine::AdNetworkClient* network = Network()) network->SetRewardedVideoListener(nullptr, nullptr);
}

void AdsManager::Destroy() {
    engine::ReleaseSingleton(singleton, this);
    GetEngine().Destroy(&Object());
}

void AdsManager::OnApplicationFocus(bool focused) {
    if (!focused) return;
    if (engine::AdNetworkClient* network = Network()) network->OnResume();
}

engine::AdNetworkClient* AdsManager::Network() const { return engine::AdNetworkClient::Of(GetEngine()); }

bool AdsManager::ReadApplicationKey(std::string& key) const {
    nlohmann::json settings;
    std::string error;
    if (!GetEngine().Assets().ReadJson(kBuildSettings, settings, error)) {
        engine::Log::Error("AdsManager: " + error + "; adverts are off");
        return false;
    }
    // The order matters: indexing by a key needs an object, and get<std::string>() throws on a
    // value that is not text.
    if (!settings.is_object() || !settings.contains(kApplicationKey) || !settings[kApplicationKey].is_string()) {
        engine::Log::Error(std::string("AdsManager: ") + kBuildSettings + " has no text \"" + kApplicationKey +
                           "\"; adverts are off");
        return false;
    }
    key = settings[kApplicationKey].get<std::string>();
    return true;
}

void AdsManager::Initialize() {
    // Counted before any check, so a call that finds no network or no key counts too.
    ++timesInitialized_;
    engine::AdNetworkClient* network = Network();
    if (!network) {
        ZorimDebug::Debug("AdsManager: this build has no ad network");
        return;
    }
    std::string key;
    if (!ReadApplicationKey(key)) return;
    network->SetTesting(false);
    network->Initialize(key, engine::AdRewardedVideo, true);
    network->Initialize(key, engine::AdInterstitial, true);
    ZorimDebug::Debug("AdsManager Inisialized");
    network->MuteVideosIfCallsMuted(true);
    network->SetRewardedVideoListener(this, LifeHandle());
}

void AdsManager::ShowRewarded() {
    engine::AdNetworkClient* network = Network();
    // No network reads as not loaded, so a true value also proves the pointer is not null for the
    // Show call below.
    const bool loaded = network && network->IsLoaded(engine::AdRewardedVideo);
    ZorimDebug::Debug(std::string("Showrewarded pressed. Loaded? ") + BoolText(loaded));
    if (loaded) network->Show(engine::AdRewardedVideo);
}

bool AdsManager::TryShowInterstitial() {
    engine::AdNetworkClient* network = Network();
    const bool loaded = network && network->IsLoaded(engine::AdInterstitial);
    ZorimDebug::Debug(std::string("Interstitial show attempt. Loaded? ") + BoolText(loaded));
    return loaded && network->Show(engine::AdInterstitial);
}

void AdsManager::onRewardedVideoLoaded(bool) {
    ZorimDebug::Debug("rewarded video loaded");
    isRewardedLoaded_ = true;
}

void AdsManager::onRewardedVideoFailedToLoad() { ZorimDebug::Debug("rewarded video failed to load!"); }

void AdsManager::onRewardedVideoFinished(double, std::string) {
    // Possibly not the main thread: nothing of the game is touched here, the continue is queued
    // through a share of the queue, never through the executor, which the main thread may be
    // destroying meanwhile.
    std::shared_ptr<engine::LifeFlag> life = LifeHandle();
    // The task carries a share of the life flag beside the bare pointer. The flag is read only
    // when the task runs, so a manager that went away while the task waited is not touched.
    const bool queued = TaskExecutorScript::ScheduleOnMainThread([this, life] {
        if (life->alive) GrantContinue();
    });
    if (!queued) engine::Log::Warning("AdsManager: no task queue took the reward; the continue is lost");
}

void AdsManager::GrantContinue() {
    engine::Engine& e = GetEngine();
    // Without a level in play only the PlayerDeathHandler step is skipped; both events are still
    // raised.
    OnContinueGranting.Raise();
    // The heroine goes on with no life left: the next death loses the level again.
    if (LevelManager* level = LevelManager::Find(e)) level->PlayerDeathHandler(true);
    OnVideoSuccessfulyWatched.Raise();
}

}  // namespace nilo
