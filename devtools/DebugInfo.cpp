#include "devtools/DebugInfo.h"

#include "engine/core/reflection.h"
#include "scenes/ZorimSceneManager.h"

namespace nilo {

NILO_COMPONENT(DebugInfo) {
    type.Field("debugLabel", &DebugInfo::debugLabel)
        .Field("buildVersion", &DebugInfo::buildVersion)
        .Field("buildID", &DebugInfo::buildID)
        .Field("curLevelName", &DebugInfo::curLevelName);
}

std::string DebugInfo::ApplicationVersion() { return NILO_VERSION; }

void DebugInfo::OnCreate() {
    if (!debugLabel) debugLabel = GetComponent<engine::UIText>();
    if (engine::UIText* label = debugLabel.Get()) label->SetText("");
    Invoke([this] { Fill(); }, 1.0f);
}

void DebugInfo::OnEnabled() {
    playSceneLoaded_ = ZorimSceneManager::OnPlaySceneLoaded.Subscribe(this, &DebugInfo::PlaySceneLoadedHandler);
}

void DebugInfo::OnDisabled() { playSceneLoaded_.Reset(); }

void DebugInfo::PlaySceneLoadedHandler(std::string) { Fill(); }

void DebugInfo::Fill() {
    buildVersion = ApplicationVersion();
    curLevelName = std::to_string(ZorimSceneManager::CurrentSceneID());
    if (engine::UIText* label = debugLabel.Get()) label->SetText("Version: " + buildVersion + "  Scene ID: " + curLevelName);
}

}  // namespace nilo
