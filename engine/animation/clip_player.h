#pragma once
// The simple clip player on a scene object: clips from the library named by `clips`, each with its
// own normalised time and speed; the playing clip is applied to the object and its children every
// frame (scaled time) while the component is enabled.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip_apply.h"
#include "engine/animation/clip_playback.h"
#include "engine/animation/lazy_runtime.h"
#include "engine/core/component.h"

namespace engine {

class ClipPlayer : public Component {
public:
    std::string clips;        // asset name: animation/<clips>.clips.json
    std::string clip;         // the default clip, for Play() and playAutomatically
    bool playAutomatically = false;

    bool Play();  // the default clip
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying();
    bool IsPlaying(const std::string& name);
    bool SetNormalizedTime(const std::string& name, float normalizedTime);
    bool SetSpeed(const std::string& name, float speed);
    float NormalizedTime(const std::string& name);

    // Advances the playing clip and shows it now (the frame callback does this every frame).
    void Advance(float dt);
    // Null when `clips` is empty or failed to load (reported once).
    ClipPlayback* Playback();

    void OnFirstActive() override;
    void OnFrame() override;

private:
    LazyRuntime<ClipPlayback> playback_;
    std::vector<ClipSample> pose_;
    ClipTargets targets_;
};

}  // namespace engine
