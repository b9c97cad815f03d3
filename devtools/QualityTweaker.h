#pragma once
// The display settings applied once when the game starts: vertical sync on every second display
// refresh, a 60 frames-a-second target, and a screen taller than 720 pixels brought down to 720
// (keeping its shape) in full screen. The object it sits on lasts for the whole run.
#include "engine/core/component.h"
#include "engine/render/render_types.h"

namespace nilo {

class QualityTweaker : public engine::Component {
public:
    static constexpr int kVSyncCount = 2;
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kMaxHeight = 720;

    // What was applied last (the frame loop and tests read them).
    static inline int vSyncCount = 0;
    static inline int targetFrameRate = -1;
    static inline engine::PixelSize requestedResolution;

    // The resolution for a screen: unchanged up to 720 pixels high, else 720 high with the width
    // scaled alike (whole pixels, cut toward zero).
    static engine::PixelSize CappedResolution(engine::PixelSize screen);

    void OnCreate() override;
    void OnFirstActive() override;
};

}  // namespace nilo
