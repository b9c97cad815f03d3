#include "audio/MusicChanger.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioMatchController.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"

namespace nilo {

NILO_COMPONENT(MusicChanger) {
    type.Field("musicSource", &MusicChanger::musicSource)
        .Field("defaultClip", &MusicChanger::defaultClip)
        .Field("fadeTime", &MusicChanger::fadeTime);
}

void MusicChanger::OnCreate() {
    curClip = defaultClip;
    SetMusic();
    // The engine's own notification, so the music follows every load, whoever asked for it.
    sceneLoads_ = GetEngine().sceneLoaded.Subscribe(this, &MusicChanger::OnSceneLoadedHandler);
}

void MusicChanger::OnDestroyed() { sceneLoads_.Reset(); }

void MusicChanger::OnSceneLoadedHandler(engine::Scene&, engine::LoadMode) {
    // Inactive matchers count: a level names its theme however its objects are switched.
    const auto matchers = GetEngine().FindComponents<AudioMatchController>(true);
    const AudioMatchController* matcher = matchers.empty() ? nullptr : matchers.front();
    curClip = matcher && matcher->musicTheme ? matcher->musicTheme : defaultClip;
    // A tune is made on first use: better now, with the load, than as the run starts.
    curClip.Resolve();
    SetMusic();
}

void MusicChanger::SetMusic() {
    engine::AudioSource* source = musicSource.Get();
    if (!source || !source->IsActiveAndEnabled() || source->clip == curClip) return;
    StartRoutine(SetMusicWithFades());
}

float MusicChanger::FadeVolume(float t) const {
    if (!(fadeTime > 0.0f)) return t > 0.0f ? 0.0f : 1.0f;
    return std::clamp(1.0f - t / fadeTime, 0.0f, 1.0f);
}

engine::Routine MusicChanger::SetMusicWithFades() {
    // Time is counted in whole steps: summing 0.1 s in floats can step past fadeTime one step
    // early and leave the new track short of full volume.
    const int fadeSteps = fadeTime > 0.0f ? int(std::floor(fadeTime / kFadeStep + 1e-3f)) : 0;
    int step = 0;
    for (; step <= fadeSteps; ++step) {
        if (engine::AudioSource* source = musicSource.Get()) source->volume = FadeVolume(step * kFadeStep);
        co_await engine::WaitSeconds(kFadeStep);
    }
    if (engine::AudioSource* source = musicSource.Get()) {
        source->clip = curClip;
        if (!source->IsPlaying()) source->Play();
    }
    for (; step >= 0; --step) {
        if (engine::AudioSource* source = musicSource.Get()) source->volume = FadeVolume(step * kFadeStep);
        co_await engine::WaitSeconds(kFadeStep);
    }
}

}  // namespace nilo
