/*
 * Keeps one process-wide list of enabled renderer components: enabling appends, while disabling or
 * destruction removes, and drawing code reads the list in that order.
 */
#include "engine/render/renderer_component.h"

#include <algorithm>

#include "engine/core/reflection.h"

namespace engine {

namespace {
// A function-local static is built on first use, so static initialisation order does not matter.
std::vector<RendererComponent*>& LiveList() {
    static std::vector<RendererComponent*> live;
    return live;
}
// Does nothing when r is absent, so the destructor may follow OnDisabled.
void Forget(RendererComponent* r) {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), r), live.end());
}
}  // namespace

NILO_COMPONENT(RendererComponent) {
    type.Field("sortingLayer", &RendererComponent::sortingLayer).Field("sortingOrder", &RendererComponent::sortingOrder);
}

const std::vector<RendererComponent*>& RendererComponent::Live() { return LiveList(); }

Vec2 RendererComponent::BoundsCenter() const {
    Rect b = Bounds();
    return {b.x + b.w * 0.5f, b.y + b.h * 0.5f};
}

Vec2 RendererComponent::BoundsExtents() const {
    Rect b = Bounds();
    return {b.w * 0.5f, b.h * 0.5f};
}

void RendererComponent::OnEnabled() { LiveList().push_back(this); }
void RendererComponent::OnDisabled() { Forget(this); }
RendererComponent::~RendererComponent() { Forget(this); }

}  // namespace engine
