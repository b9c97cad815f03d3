/*
 * Writes the version and, inside a level, the scene id into a text label. Fill does all the
 * writing: a delayed call set up on creation runs it once, and the play-scene event runs it again
 * while the component is enabled.
 */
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
    // Clears the label's old text, which would otherwise show until the delayed Fill.
    if (engine::UIText* label = debugLabel.Get()) label->SetText("");
    Invoke([this] { Fill(); }, 1.0f);
}

void DebugInfo::OnEnabled() {
    playSceneLoaded_ = ZorimSceneManager::OnPlaySceneLoaded.Subscribe(this, &DebugInfo::PlaySceneLoadedHandler);
}

void DebugInfo::OnDisabled() { playSceneLoaded_.Reset(); }

// The name passed in is ignored; Fill asks for the current id itself.
void DebugInfo::PlaySceneLoadedHandler(std::string) { Fill(); }

void DebugInfo::Fill() {
    buildVersion = ApplicationVersion();
    const int sceneId = ZorimSceneManager::CurrentSceneID();
    // Outside a level this field still becomes "-1"; only the shown line leaves it out.
    curLevelName = std::to_string(sceneId);
    // Outside a level the id is -1, which tells a player nothing: the version stands alone there.
    std::string line = "Version: " + buildVersion;
    if (sceneId >= 0) line += "  Scene ID: " + curLevelName;
    if (engine::UIText* label = debugLabel.Get()) label->SetText(line);
}

}  // namespace nilo
