#pragma once
// Implemented by components that want taps: on the interface (UIButton is one) or on a world
// object with a collider, seen through a camera. A component derives from it beside its base:
//
//   class Platform : public MovableObject, public engine::ITapHandler {
//       void OnPointerClick(const engine::PointerEventData&) override { ... }
//   };
//
// The handlers of the first object, from the one hit up through its parents, that has any get the
// pointer's down; the same object gets its up, and a click when the up lands on it again.
#include "engine/core/vec.h"

namespace engine {

class Camera;

struct PointerEventData {
    int pointerId = 0;
    Vec2 screenPosition;   // pixels, y down
    Vec2 worldPosition;    // the point in the world through `camera`; the screen point on the interface
    Camera* camera = nullptr;  // null for a tap on the interface
};

class ITapHandler {
public:
    virtual ~ITapHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace engine
