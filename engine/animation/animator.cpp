/*
 * Runs an animation state machine for a scene object and shows its pose. The public calls go
 * through Machine, which hands out the machine for the controller asset or null; without one they
 * do nothing or return false, 0 or an empty name. OnFrame passes the frame's time to Advance,
 * which updates the machine first and then applies the sampled pose to the object and its
 * children.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_assets.h"
#include "engine/animation/clip_apply.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace engine {

NILO_COMPONENT(Animator) {
    type.Field("controller", &Animator::controller).Field("speed", &Animator::speed).Field("applyClips", &Animator::applyClips)
        .Field("unscaledTime", &Animator::unscaledTime);
}

StateMachine* Animator::Machine() {
    return machine_.Get(controller, *this, "Animator", AnimationAssets::StateMachine);
}

void Animator::SetTrigger(const std::string& name) {
    if (auto* m = Machine()) m->SetTrigger(name);
}
void Animator::ResetTrigger(const std::string& name) {
    if (auto* m = Machine()) m->ResetTrigger(name);
}
void Animator::SetBool(const std::string& name, bool value) {
    if (auto* m = Machine()) m->SetBool(name, value);
}
void Animator::SetFloat(const std::string& name, float value) {
    if (auto* m = Machine()) m->SetFloat(name, value);
}
void Animator::SetInteger(const std::string& name, int value) {
    if (auto* m = Machine()) m->SetInteger(name, value);
}
bool Animator::GetBool(const std::string& name) {
    auto* m = Machine();
    return m && m->GetBool(name);
}
float Animator::GetFloat(const std::string& name) {
    auto* m = Machine();
    return m ? m->GetFloat(name) : 0.0f;
}
int Animator::GetInteger(const std::string& name) {
    auto* m = Machine();
    return m ? m->GetInteger(name) : 0;
}
bool Animator::IsInState(int layer, std::string_view state) {
    auto* m = Machine();
    return m && m->IsInState(layer, state);
}
const std::string& Animator::CurrentStateName(int layer) {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    auto* m = Machine();
    return m ? m->CurrentStateName(layer) : none;
}
float Animator::NormalizedTime(int layer) {
    auto* m = Machine();
    return m ? m->NormalizedTime(layer) : 0.0f;
}
bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    auto* m = Machine();
    return m && m->Play(state, layer, normalizedTime);
}

void Animator::Advance(float dt) {
    auto* m = Machine();
    if (!m) return;
    // speed scales time for the whole machine: 0.5 turns a step of 0.02 s into 0.01 s, and 0 gives
    // a step of zero.
    m->Update(dt * speed);
    // The machine has already moved on here; only the pose is withheld.
    if (!applyClips) return;
    m->SamplePose(pose_);
    ApplyClipSamples(GetTransform(), pose_, targets_);
}

void Animator::OnFrame() { Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

}  // namespace engine
