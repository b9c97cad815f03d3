/*
 * Works out how many screen pixels one virtual unit takes, derives the canvas size from that, and
 * finds the canvas an object belongs to.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/render/render_system.h"

namespace engine {

NILO_COMPONENT(Canvas) {
    type.Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
    // A size of zero or less has no usable logarithm; answering 1 also keeps Size() from dividing
    // by zero.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Blending in log space keeps a 2x-wider screen and a 2x-taller one symmetric at match 0.5.
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // With a 2560x720 screen, a 1280x720 reference and match 0.5, logW is 1 and logH 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * t);
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
    PixelSize s = ScreenSizeOf(GetEngine());
    return CanvasScaleFactor({static_cast<float>(s.w), static_cast<float>(s.h)}, referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    PixelSize s = ScreenSizeOf(GetEngine());
    float k = ScaleFactor();
    return {s.w / k, s.h / k};
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    // The climb goes on past the first canvas, so the last one found, nearest the root, wins.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->Object().GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
