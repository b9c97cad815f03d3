#pragma once
// The root of a screen-space interface. Its children lay out in virtual units: the reference
// resolution scaled to the window, matching its width, its height or a mix (0 width .. 1 height),
// so the same layout fills a phone and a desktop window alike. Canvases draw over every camera,
// lower sortingOrder first.
#include "engine/core/component.h"
#include "engine/core/vec.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;  // 0: width decides the scale, 1: height
    int sortingOrder = 0;

    // Screen pixels per virtual unit.
    float ScaleFactor() const;
    // The canvas in virtual units (the screen divided by the scale factor).
    Vec2 Size() const;
    // The topmost canvas above (or on) an object; null outside any canvas.
    static Canvas* RootOf(const SceneObject& object);
};

// The scale factor for a screen and reference size (exposed for the layout's own tests).
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

}  // namespace engine
