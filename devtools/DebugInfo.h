#pragma once
// The version read-out: "Version: <version>  Scene ID: <catalogue index>", filled a second after
// it appears and again whenever a level has loaded.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"
#include "engine/ui/ui_text.h"

namespace nilo {

class DebugInfo : public engine::Component {
public:
    engine::Ref<engine::UIText> debugLabel;  // else the text on this object
    std::string buildVersion;
    std::string buildID;
    std::string curLevelName;

    // The game's version string.
    static std::string ApplicationVersion();

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Fill();

private:
    void PlaySceneLoadedHandler(std::string sceneName);
    engine::Subscription playSceneLoaded_;
};

}  // namespace nilo
