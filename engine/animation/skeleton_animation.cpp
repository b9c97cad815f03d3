/*
 * Draws an animated skeleton at its object's transform and forwards animation calls to the playing
 * state. State() builds that state on first use, and OnFrame moves it on through Advance. Draw,
 * Bounds and BoneWorldTransform read the bones' pose in skeleton space and place it in the world
 * through BoneToWorld, so all three agree on where a bone is.
 */
#include "engine/animation/skeleton_animation.h"

#include <algorithm>

#include "engine/animation/animation_assets.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

NILO_COMPONENT(SkeletonAnimation) {
    type.Base("RendererComponent")
        .Field("skeleton", &SkeletonAnimation::skeleton)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("color", &SkeletonAnimation::color);
}

// A changed `skeleton` name discards the old state and its running animations at the next call, so
// fetch the pointer afresh rather than storing it.
SkeletonAnimationState* SkeletonAnimation::State() {
    return state_.Get(skeleton, *this, "SkeletonAnimation", AnimationAssets::Skeleton);
}

// False when there is no state, the name is unknown or the layer is negative. The fade time comes
// from the animation itself.
bool SkeletonAnimation::SetAnimation(int layer, const std::string& name, bool loop) {
    auto* s = State();
    return s && s->SetAnimation(layer, name, loop);
}

// A negative fadeSeconds or playCount selects the animation's own value; a playCount of 0 repeats
// without end.
bool SkeletonAnimation::FadeIn(const std::string& name, int layer, float fadeSeconds, int playCount) {
    auto* s = State();
    return s && s->FadeIn(name, layer, fadeSeconds, playCount);
}

const std::string& SkeletonAnimation::LastAnimationName() {
    static const std::string none;
    auto* s = State();
    return s ? s->LastAnimationName() : none;
}

const std::string& SkeletonAnimation::CurrentAnimation(int layer) {
    static const std::string none;
    auto* s = State();
    return s ? s->CurrentAnimation(layer) : none;
}

void SkeletonAnimation::Advance(float dt) {
    auto* s = State();
    if (!s) return;
    // Copied on each advance because SetTimeScale and direct writes change just the component's
    // field; the state multiplies dt by its own copy.
    s->SetTimeScale(timeScale);
    s->Update(dt);
}

void SkeletonAnimation::OnEnabled() {
    RendererComponent::OnEnabled();
    State();  // loaded before the first draw pass culls by bounds
}

void SkeletonAnimation::OnFrame() { Advance(Time::DeltaTime()); }

// With object rotation 10 and scale (-1, 1), a bone at 30 ends at 10 - 30 = -20. With both scales
// negative the two flips amount to a half turn, which keeps the turning direction, so the bone
// ends at 40.
Transform2D SkeletonAnimation::BoneToWorld(const Transform2D& object, const BoneTransform& bone) const {
    // A mirrored object (one negative scale) turns its bones the other way round.
    const bool mirrored = (object.scale.x < 0) != (object.scale.y < 0);
    Transform2D xf;
    xf.position = object.Apply(bone.position);
    xf.rotation = object.rotation + (mirrored ? -bone.rotation : bone.rotation);
    xf.scale = {object.scale.x * bone.scale.x, object.scale.y * bone.scale.y};
    return xf;
}

// On false, `out` is left untouched.
bool SkeletonAnimation::BoneWorldTransform(const std::string& bone, Transform2D& out) {
    auto* s = State();
    if (!s) return false;
    const int index = s->FindBone(bone);
    if (index < 0) return false;
    out = BoneToWorld(WorldTransform2D(GetTransform()), s->WorldPose()[index]);
    return true;
}

Rect SkeletonAnimation::Bounds() const {
    const Transform2D object = WorldTransform2D(GetTransform());
    // Bounds is const and can't load, so it looks at what is already there. Before a load, or with
    // no art at all, it gives a zero-sized box at the object's position.
    const SkeletonAnimationState* state = state_.Loaded();
    if (!state) return {object.position.x, object.position.y, 0, 0};
    const auto& bones = state->Skeleton().bones;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t i = 0; i < bones.size(); ++i) {
        // Bones without art still move their children but add nothing to the box.
        if (!bones[i].art) continue;
        const Rect r = TransformedBounds(bones[i].art->bounds, BoneToWorld(object, state->WorldPose()[i]));
        // The first box seeds the corners; growing from the initial zeros would stretch the result
        // to the world origin. Boxes {0, 0, 2, 2} and {1, -1, 3, 2} join to {0, -1, 4, 3}.
        if (!any) {
            x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
            any = true;
        } else {
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
    }
    if (!any) return {object.position.x, object.position.y, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void SkeletonAnimation::Draw(Renderer& renderer) {
    auto* s = State();
    if (!s) return;
    const Transform2D object = WorldTransform2D(GetTransform());
    const auto& def = s->Skeleton();
    // The sequence of draw calls comes from drawOrder, a list of bone indices, because the bones
    // array is arranged for the parent chain and not for layering.
    for (int bone : def.drawOrder) {
        const auto& art = def.bones[bone].art;
        if (art) renderer.DrawMesh(art->mesh, BoneToWorld(object, s->WorldPose()[bone]), color);
    }
}

}  // namespace engine
