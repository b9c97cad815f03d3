/*
 * Plays named clips from one library on a scene object. The calls go through Playback, which
 * supplies the running state for the library named by clips, or null, in which case they do
 * nothing or return false or 0. OnFrame hands scaled time to Advance, which moves the playing clip
 * on and applies its values to the object and its children.
 */
#include "engine/animation/clip_player.h"

#include "engine/animation/animation_assets.h"
#include "engine/animation/clip_apply.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace engine {

NILO_COMPONENT(ClipPlayer) {
    type.Field("clips", &ClipPlayer::clips)
        .Field("clip", &ClipPlayer::clip)
        .Field("playAutomatically", &ClipPlayer::playAutomatically);
}

ClipPlayback* ClipPlayer::Playback() { return playback_.Get(clips, *this, "ClipPlayer", AnimationAssets::Clips); }

bool ClipPlayer::Play() { return Play(clip); }

bool ClipPlayer::Play(const std::string& name) {
    auto* p = Playback();
    if (!p) return false;
    if (!p->Play(name)) {
        Log::Warning("ClipPlayer on '" + Object().Name() + "': no clip '" + name + "' in " + clips);
        return false;
    }
    return true;
}

void ClipPlayer::Stop() {
    if (auto* p = Playback()) p->Stop();
}
bool ClipPlayer::IsPlaying() {
    auto* p = Playback();
    return p && p->IsPlaying();
}
bool ClipPlayer::IsPlaying(const std::string& name) {
    auto* p = Playback();
    return p && p->IsPlaying(name);
}
bool ClipPlayer::SetNormalizedTime(const std::string& name, float normalizedTime) {
    auto* p = Playback();
    return p && p->SetNormalizedTime(name, normalizedTime);
}
bool ClipPlayer::SetSpeed(const std::string& name, float speed) {
    auto* p = Playback();
    return p && p->SetSpeed(name, speed);
}
float ClipPlayer::NormalizedTime(const std::string& name) {
    auto* p = Playback();
    return p ? p->NormalizedTime(name) : 0.0f;
}

void ClipPlayer::Advance(float dt) {
    auto* p = Playback();
    // Once a clip has stopped nothing more is written, so other code can move the object; a time
    // set on a stopped clip shows only after Play.
    if (!p || !p->IsPlaying()) return;
    p->Update(dt);
    // Applied on the frame the clip ends too, so its last pose is the one that stays.
    p->Sample(pose_);
    ApplyClipSamples(GetTransform(), pose_, targets_);
}

void ClipPlayer::OnFirstActive() {
    // An empty name means there is no clip to start; Play would look it up like any other name.
    if (playAutomatically && !clip.empty()) Play();
}

void ClipPlayer::OnFrame() { Advance(Time::DeltaTime()); }

}  // namespace engine
