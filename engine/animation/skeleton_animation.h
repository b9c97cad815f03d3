#pragma once
// A skeleton drawn at its object: bones of vector shapes posed by animations faded in on layers.
// The object's transform places the skeleton's origin; a negative x scale mirrors it.
#include <memory>
#include <string>

#include "engine/animation/lazy_runtime.h"
#include "engine/animation/skeleton_animation_state.h"
#include "engine/render/renderer_component.h"

namespace engine {

struct Transform2D;

class SkeletonAnimation : public RendererComponent {
public:
    std::string skeleton;  // asset name: animation/<skeleton>.skeleton.json
    float timeScale = 1;   // playback speed
    Color color{1, 1, 1, 1};

    // Animation control (nothing happens while the skeleton is missing). See SkeletonAnimationState.
    bool SetAnimation(int layer, const std::string& name, bool loop);
    bool FadeIn(const std::string& name, int layer = 0, float fadeSeconds = -1, int playCount = -1);
    const std::string& LastAnimationName();
    const std::string& CurrentAnimation(int layer = 0);
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale; }

    // World place of a bone (its origin and rotation); false for an unknown bone.
    bool BoneWorldTransform(const std::string& bone, Transform2D& out);

    // Advances the animations now (the frame callback does this every frame with scaled time).
    void Advance(float dt);
    // Null when `skeleton` is empty or failed to load (reported once).
    SkeletonAnimationState* State();

    Rect Bounds() const override;
    void Draw(Renderer& renderer) override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    Transform2D BoneToWorld(const Transform2D& object, const BoneTransform& bone) const;
    LazyRuntime<SkeletonAnimationState> state_;
};

}  // namespace engine
