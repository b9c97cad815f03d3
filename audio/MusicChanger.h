#pragma once
// The game's music on one source: when a scene has been loaded it plays the theme that the level's
// sound matcher names, or the default track, fading the old track out and the new one in. The same
// track asked for again keeps playing without a break.
#include "engine/audio/sound_clip.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class AudioSource;
}

namespace nilo {

class MusicChanger : public engine::Component {
public:
    // Fade volumes change in steps of this many seconds of game time.
    static constexpr float kFadeStep = 0.1f;

    engine::Ref<engine::AudioSource> musicSource;  // designer-set
    engine::SoundClip defaultClip;                 // designer-set
    float fadeTime = 0.5f;                         // seconds of the fade-out, and of the fade-in
    engine::SoundClip curClip;                     // the track that should be playing

    // Starts a fade to curClip when the source is live and plays another track.
    void SetMusic();
    // The source's volume t seconds into a fade (1 at t = 0, 0 from t = fadeTime on).
    float FadeVolume(float t) const;

    void OnCreate() override;
    void OnDestroyed() override;

private:
    void OnSceneLoadedHandler(engine::Scene& scene, engine::LoadMode mode);
    engine::Routine SetMusicWithFades();

    engine::Subscription sceneLoads_;
};

}  // namespace nilo
