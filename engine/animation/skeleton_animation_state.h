#pragma once
// A skeleton in motion: animations faded in on layers, and the bones' resulting pose. Within a layer
// a newly started animation cross-fades from whatever the layer showed; a higher layer mixes over
// the layers below it, on the bones its animations move.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/skeleton_definition.h"

namespace engine {

// A bone's place: in its parent's space (local pose) or in the skeleton's space (world pose).
struct BoneTransform {
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
    // A point of this bone's space in the space this transform is expressed in.
    Vec2 Apply(Vec2 local) const;
    // child expressed in this transform's space.
    BoneTransform Compose(const BoneTransform& child) const;
};

class SkeletonAnimationState {
public:
    explicit SkeletonAnimationState(std::shared_ptr<const SkeletonDefinition> skeleton);
    const SkeletonDefinition& Skeleton() const { return *skeleton_; }

    // Starts the animation on a layer with its own fade-in time; loop: forever, else once. Starting
    // the animation already playing restarts it. False (nothing changes) for an unknown name.
    bool SetAnimation(int layer, const std::string& name, bool loop);
    // The same with its own (or the given, when not negative) fade time and play count (0: forever).
    bool FadeIn(const std::string& name, int layer = 0, float fadeSeconds = -1, int playCount = -1);
    // Fades a layer out to what is beneath it (the rest pose on layer 0).
    void ClearLayer(int layer, float fadeSeconds = 0);

    // The animation started last on any layer; empty before the first.
    const std::string& LastAnimationName() const { return last_; }
    // The newest animation of a layer (empty when the layer is clear).
    const std::string& CurrentAnimation(int layer = 0) const;
    // True once the layer's newest animation has played its count; never for one that loops.
    bool IsComplete(int layer = 0) const;
    // Seconds the layer's newest animation has played (time scale applied).
    float AnimationTime(int layer = 0) const;

    // Playback speed of every layer: 0 freezes the pose, 2 plays twice as fast.
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    void Update(float dt);
    const std::vector<BoneTransform>& LocalPose() const { return local_; }
    const std::vector<BoneTransform>& WorldPose() const { return world_; }
    // -1 when the skeleton has no bone of that name.
    int FindBone(const std::string& name) const { return skeleton_->FindBone(name); }

private:
    struct Entry {
        const SkeletonAnimationDefinition* animation = nullptr;  // null: fading to the layer beneath
        float time = 0;
        float fadeElapsed = 0, fadeDuration = 0;
        int playCount = 0;
        float Weight() const;
        float SampleTime() const;
        bool Complete() const;
    };
    struct Layer {
        std::vector<Entry> entries;  // oldest first; the newest is the current animation
    };
    bool Start(int layer, const SkeletonAnimationDefinition& animation, float fade, int playCount);
    void ComputePose();

    std::shared_ptr<const SkeletonDefinition> skeleton_;
    std::vector<Layer> layers_;
    std::vector<BoneTransform> local_, world_;
    // Working lists of the pose computed each frame, kept so a frame allocates nothing for them.
    std::vector<BoneTransform> rest_, target_, beneath_;
    std::vector<bool> moved_;
    std::string last_;
    float timeScale_ = 1;
};

}  // namespace engine
