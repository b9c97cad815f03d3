/*
 * Mixes layered bone animations into one skeleton pose. Each layer keeps a list of running
 * entries, oldest first: starting an animation appends to it, with or without emptying it first,
 * and Update ages the entries and drops those fully covered. Starting, clearing and updating end
 * in ComputePose, which rebuilds the local and world poses from the rest pose and the entries
 * alone, so the pose is current after each of these calls. Entries point into the skeleton
 * definition, which the shared pointer keeps alive.
 */
#include "engine/animation/skeleton_animation_state.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Degrees mix as plain numbers, without wrapping: halfway from -10 to 30 is 10, and halfway from
// 350 to 10 is 180.
BoneTransform Lerp(const BoneTransform& a, const BoneTransform& b, float t) {
    return {{Lerp(a.position.x, b.position.x, t), Lerp(a.position.y, b.position.y, t)},
            Lerp(a.rotation, b.rotation, t),
            {Lerp(a.scale.x, b.scale.x, t), Lerp(a.scale.y, b.scale.y, t)}};
}
}  // namespace

// Scales first, then rotates, then moves. With position (1, 0), rotation 90 and scale (2, 1), the
// point (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
Vec2 BoneTransform::Apply(Vec2 local) const {
    const float r = rotation * kDegreesToRadians, c = std::cos(r), s = std::sin(r);
    const Vec2 scaled{local.x * scale.x, local.y * scale.y};
    return {position.x + c * scaled.x - s * scaled.y, position.y + s * scaled.x + c * scaled.y};
}

BoneTransform BoneTransform::Compose(const BoneTransform& child) const {
    return {Apply(child.position), rotation + child.rotation, {scale.x * child.scale.x, scale.y * child.scale.y}};
}

// Share of this entry in the mix: 0.05 s into a 0.2 s fade gives 0.25. A zero fade duration gives
// 1 at once and never reaches the division.
float SkeletonAnimationState::Entry::Weight() const {
    return fadeDuration > 0 && fadeElapsed < fadeDuration ? fadeElapsed / fadeDuration : 1.0f;
}

// A play count of 0 never completes, nor does a fade-out entry, which has no animation.
bool SkeletonAnimationState::Entry::Complete() const {
    return animation && playCount > 0 && time >= animation->duration * static_cast<float>(playCount);
}

float SkeletonAnimationState::Entry::SampleTime() const {
    const float d = animation->duration;
    // A finished animation holds its last frame instead of wrapping back to the first.
    if (Complete()) return d;
    // Wraps into the current pass: 0.9 s of a 0.4 s animation is two whole passes and 0.1 s.
    // Callers must check that the entry has an animation first.
    return time - std::floor(time / d) * d;
}

SkeletonAnimationState::SkeletonAnimationState(std::shared_ptr<const SkeletonDefinition> skeleton)
    : skeleton_(std::move(skeleton)) {
    local_.resize(skeleton_->bones.size());
    // ComputePose sizes the local pose itself but writes the world pose by index, so this size
    // must be set before the first call.
    world_.resize(skeleton_->bones.size());
    if (const auto* first = skeleton_->FindAnimation(skeleton_->defaultAnimation))
        Start(0, *first, 0, first->loop ? 0 : std::max(1, first->playCount));
    ComputePose();
}

bool SkeletonAnimationState::Start(int layer, const SkeletonAnimationDefinition& animation, float fade, int playCount) {
    if (layer < 0) return false;
    // Layers skipped over are created empty and leave the pose as it is. Growing the list can move
    // its elements, so references into it are taken only afterwards.
    if (layer >= static_cast<int>(layers_.size())) layers_.resize(layer + 1);
    Entry e;
    e.animation = &animation;
    e.fadeDuration = fade;
    e.playCount = playCount;
    auto& entries = layers_[layer].entries;
    // Without a fade nothing older can show through. With one, the older entries stay as the
    // source of the cross-fade.
    if (fade <= 0) entries.clear();
    entries.push_back(e);
    last_ = animation.name;
    ComputePose();
    return true;
}

bool SkeletonAnimationState::SetAnimation(int layer, const std::string& name, bool loop) {
    const auto* animation = skeleton_->FindAnimation(name);
    if (!animation) return false;
    return Start(layer, *animation, animation->fadeIn, loop ? 0 : 1);
}

bool SkeletonAnimationState::FadeIn(const std::string& name, int layer, float fadeSeconds, int playCount) {
    const auto* animation = skeleton_->FindAnimation(name);
    if (!animation) return false;
    // A negative count means the animation's own. One that does not loop plays at least once,
    // since 0 would make it run forever.
    int count = playCount >= 0 ? playCount : (animation->loop ? animation->playCount : std::max(1, animation->playCount));
    return Start(layer, *animation, fadeSeconds >= 0 ? fadeSeconds : animation->fadeIn, count);
}

void SkeletonAnimationState::ClearLayer(int layer, float fadeSeconds) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    auto& entries = layers_[layer].entries;
    if (fadeSeconds <= 0 || entries.empty()) {
        entries.clear();
    } else {
        // An entry without an animation stands for the pose beneath the layer. Its weight grows
        // like that of any other, and CurrentAnimation reports an empty name as soon as it is
        // added.
        Entry e;
        e.fadeDuration = fadeSeconds;
        entries.push_back(e);
    }
    ComputePose();
}

const std::string& SkeletonAnimationState::CurrentAnimation(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].entries.empty()) return none;
    const Entry& e = layers_[layer].entries.back();
    return e.animation ? e.animation->name : none;
}

bool SkeletonAnimationState::IsComplete(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].entries.empty()) return false;
    return layers_[layer].entries.back().Complete();
}

float SkeletonAnimationState::AnimationTime(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].entries.empty()) return 0;
    return layers_[layer].entries.back().time;
}

void SkeletonAnimationState::Update(float dt) {
    // Fades advance by the scaled step too, so a time scale of 0 halts cross-fades along with the
    // animations.
    const float step = dt * timeScale_;
    for (auto& layer : layers_) {
        for (auto& e : layer.entries) {
            e.time += step;
            e.fadeElapsed += step;
        }
        // Once the newest has faded in fully, what it covers no longer shows.
        auto& entries = layer.entries;
        // Only the newest entry is tested: at full weight it makes the older ones redundant. If
        // that survivor is a fade-out, its work is done and the layer becomes empty.
        if (!entries.empty() && entries.back().Weight() >= 1) {
            entries.erase(entries.begin(), entries.end() - 1);
            if (!entries.back().animation) entries.clear();
        }
    }
    ComputePose();
}

void SkeletonAnimationState::ComputePose() {
    const auto& bones = skeleton_->bones;
    std::vector<BoneTransform>& rest = rest_;
    rest.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) rest[i] = {bones[i].position, bones[i].rotation, bones[i].scale};
    local_ = rest;

    std::vector<BoneTransform>& target = target_;
    std::vector<bool>& moved = moved_;
    std::vector<BoneTransform>& beneath = beneath_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        // Taken before this layer's entries change the local pose, since a fade-out must head for
        // the pose without them.
        beneath = l == 0 ? rest : local_;
        for (const Entry& e : layers_[l].entries) {
            // What this entry shows: its tracks over the rest pose; untracked bones go to the rest
            // pose on the base layer and stay as they are on an upper layer.
            target = l == 0 ? rest : local_;
            moved.assign(bones.size(), l == 0);
            if (e.animation) {
                const float t = e.SampleTime();
                for (const BoneTrack& track : e.animation->tracks) {
                    // Tracks start from the rest pose even on upper layers, so an upper layer
                    // replaces a bone's lower pose by its weight and does not add to it.
                    BoneTransform p = rest[track.bone];
                    if (!track.rotation.Empty()) p.rotation += track.rotation.Evaluate(t);
                    if (!track.x.Empty()) p.position.x += track.x.Evaluate(t);
                    if (!track.y.Empty()) p.position.y += track.y.Evaluate(t);
                    if (!track.scaleX.Empty()) p.scale.x *= track.scaleX.Evaluate(t);
                    if (!track.scaleY.Empty()) p.scale.y *= track.scaleY.Evaluate(t);
                    target[track.bone] = p;
                    moved[track.bone] = true;
                }
            } else {
                target = beneath;  // fading the layer out
                moved.assign(bones.size(), true);
            }
            const float w = e.Weight();
            // Entries mix in order, each over the result so far: if the older one left a rotation
            // of 10 and the newer shows 30 at weight 0.25, the bone gets 15.
            for (size_t b = 0; b < bones.size(); ++b)
                if (moved[b]) local_[b] = Lerp(local_[b], target[b], w);
        }
    }
    // Relies on parents being listed before their children, so a parent's world transform is
    // already this frame's when a child uses it.
    for (size_t i = 0; i < bones.size(); ++i)
        world_[i] = bones[i].parent >= 0 ? world_[bones[i].parent].Compose(local_[i]) : local_[i];
}

}  // namespace engine
