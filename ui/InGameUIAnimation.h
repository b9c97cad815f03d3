#pragma once
// Fades an interface element in on game time, so the fade halts while the game is paused. The
// rate is taken from the remaining gap every frame: quick at first, slower near the end.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
}

namespace nilo {

class InGameUIAnimation : public engine::Component {
public:
    float fadeInDuration = 2;
    bool isFadeIn = false;
    engine::Ref<engine::CanvasGroup> cg;  // designer-set, else the element's own, else added

    void OnFirstActive() override;
    void OnFrame() override;

private:
    void CrossFade(float alpha, float duration);
};

}  // namespace nilo
