#pragma once
// The level's own ground (islands, the start ground, the finish ground) as boxes, and whether
// something laid by the placement cursor stands inside it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "common/GlobalParams.h"
#include "placement/Platform.h"

namespace testsupport {

struct GroundBox {
    float left = 0, bottom = 0, right = 0, top = 0;
    std::string name;
};

// The solid box of an object, from its box collider.
inline GroundBox BoxOf(const engine::SceneObject& o) {
    const auto* box = o.GetComponent<engine::BoxCollider2D>();
    if (!box) return {};
    const engine::Rect r = box->Bounds();
    return {r.x, r.y, r.x + r.w, r.y + r.h, o.Name()};
}

// A box of the given width and height band with its top-left corner at (x, top).
inline GroundBox BoxAt(float x, float top, float width, float thickness) {
    return {x, top - thickness, x + width, top, ""};
}

// Solid ground tagged as a platform that is no platform of the pool: what the level itself lays.
inline std::vector<GroundBox> FixedGround(engine::Engine& engine) {
    std::vector<GroundBox> out;
    for (engine::BoxCollider2D* c : engine.FindComponents<engine::BoxCollider2D>()) {
        const engine::SceneObject& o = c->Object();
        if (!c->IsTrigger() && o.Tag() == nilo::GlobalParams::TAG_PLATFORMS && !o.GetComponent<nilo::Platform>())
            out.push_back(BoxOf(o));
    }
    return out;
}

// The ground `b` reaches into by more than the physics pads both boxes with, and the cursor's
// tolerance for meeting an edge, if any.
inline const GroundBox* GroundInside(const std::vector<GroundBox>& ground, const GroundBox& b) {
    constexpr float kSkin = 0.05f;
    for (const GroundBox& g : ground)
        if (std::min(b.right, g.right) - std::max(b.left, g.left) > kSkin &&
            std::min(b.top, g.top) - std::max(b.bottom, g.bottom) > kSkin)
            return &g;
    return nullptr;
}

// The ground whose x span holds x (its top below `above`), if any.
inline const GroundBox* GroundAtX(const std::vector<GroundBox>& ground, float x, float above) {
    constexpr float kSkin = 0.03f;
    for (const GroundBox& g : ground)
        if (x > g.left + kSkin && x < g.right - kSkin && g.top < above) return &g;
    return nullptr;
}

}  // namespace testsupport
