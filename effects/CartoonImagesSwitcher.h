#pragma once
// A picture story: full-screen pictures, each with captions shown one after the other, cross-faded,
// with a particle look that changes from picture to picture. Each caption stays for a fixed time of
// real time (the story runs over a paused game too); a tap skips to the next caption at once. After
// the last caption the scene preloaded behind the story is started.
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"

namespace nilo {

struct Frame {
    engine::Ref<engine::UIImage> image;
    std::vector<engine::Ref<engine::SceneObject>> texts;
};

struct ScreenProps {
    engine::Vec2 xVelocity;
    engine::Vec2 yVelocity;
    int particleEmissionRate = 0;
    bool isNoiseEnabled = false;
    int maxParticles = 0;
};

class CartoonImagesSwitcher : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particle;
    std::vector<Frame> frames;
    float frameFadeDuration = 0.5f;
    float frameDuration = 3;
    std::vector<ScreenProps> props;
    engine::Ref<engine::UIImage> FaderPanel;
    Frame curFrame;
    engine::Ref<engine::SceneObject> curText;
    engine::RoutineHandle curRoutine;
    std::deque<Frame> qFrames;
    std::deque<engine::Ref<engine::SceneObject>> qTexts;
    std::deque<ScreenProps> qProps;

    void OnScreenTap();

    // Fades the opacity group of `object` (one is added if it has none) to `alpha` in steps of
    // 0.01 s of real time; `disableGOafter` switches the object off at the end.
    engine::Routine CrossFadeAlpha(engine::Ref<engine::SceneObject> object, float alpha, float duration,
                                   bool disableGOafter);

    void OnFirstActive() override;
    void OnDisabled() override;

private:
    engine::Routine Story();
    engine::Routine FadeCover(float duration);
    void SwitchFrame(const Frame& next);
    void SwitchCaption(engine::Ref<engine::SceneObject> next);
    void ApplyProps(const ScreenProps& p);
    void Fade(engine::SceneObject* object, float alpha, bool disableGOafter);
    bool HasCurrentFrame() const { return static_cast<bool>(curFrame.image); }
    float Wait() const { return frameFadeDuration + frameDuration; }

    std::unordered_map<const engine::SceneObject*, engine::RoutineHandle> fades_;
};

}  // namespace nilo
