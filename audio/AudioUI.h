#pragma once
// The music and sound switches of the settings: each indicator pair shows whether its group is on,
// following the mixer controller's announcements (the restore at its start included).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace nilo {

class AudioMixerController;

class AudioUI : public engine::Component {
public:
    // Designer-set.
    engine::Ref<AudioMixerController> audioController;  // else the game's one
    engine::Ref<engine::SceneObject> musicEnabledIndicator, sfxEnabledIndicator;
    engine::Ref<engine::SceneObject> musicDisabledIndicator, sfxDisabledIndicator;

    void OnMusicStateChangedHandler(bool state);
    void OnSFXStateChangedHandler(bool state);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onMusic_, onSFX_;
};

}  // namespace nilo
