/*
 * Lays a row of platforms by copying one template at a marker, and draws the grid of levels that
 * starts there. AddPlatform reads the marker, places the copy and then pushes the marker on
 * through ChangeCurPosition, so consecutive calls lie side by side. The step and the length of the
 * guide lines both come from PlatformPlacerUI::GetPlatformOffset, the width by which the placement
 * cursor advances too.
 */
#include "placement/ObjectBuilderScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/renderer.h"
#include "placement/PlatformPlacerUI.h"

namespace nilo {

NILO_COMPONENT(ObjectBuilderScript) {
    type.Field("platformHeight", &ObjectBuilderScript::platformHeight)
        .Field("platform", &ObjectBuilderScript::platform)
        .Field("currentPosition", &ObjectBuilderScript::currentPosition)
        .Field("objParent", &ObjectBuilderScript::objParent)
        .Field("gizmoColor", &ObjectBuilderScript::gizmoColor);
}
NILO_COMPONENT(ObjectBuilderGuides) { type.Base("RendererComponent").Field("lineWidth", &ObjectBuilderGuides::lineWidth); }

engine::SceneObject* ObjectBuilderScript::AddPlatform(int height) {
    engine::SceneObject* marker = currentPosition.Get();
    engine::SceneObject* source = platform.Get();
    if (!marker || !source) return nullptr;
    // Levels count from 0 here: height 0 lies level with the marker, and height 2 at
    // platformHeight 1 lies 2 units above it. The placement cursor counts its rows from 1.
    const engine::Vec3 at = marker->GetTransform().Position() + engine::Vec3{0, platformHeight * static_cast<float>(height), 0};
    engine::SceneObject* copy = GetEngine().Instantiate(*source, at);
    if (!copy) return nullptr;
    copy->GetTransform().SetRotation(0);
    if (engine::SceneObject* parent = objParent.Get()) copy->GetTransform().SetParent(&parent->GetTransform(), true);
    // The marker moves only once a copy exists, so a failed call leaves no gap in the row.
    ChangeCurPosition(1);
    return copy;
}

void ObjectBuilderScript::ChangeCurPosition(int xoffset) {
    engine::SceneObject* marker = currentPosition.Get();
    engine::SceneObject* source = platform.Get();
    if (!marker || !source) return;
    marker->GetTransform().Translate({PlatformPlacerUI::GetPlatformOffset(*source) * static_cast<float>(xoffset), 0, 0});
}

std::vector<std::pair<engine::Vec2, engine::Vec2>> ObjectBuilderScript::GuideLines() const {
    std::vector<std::pair<engine::Vec2, engine::Vec2>> lines;
    engine::SceneObject* marker = currentPosition.Get();
    if (!marker) return lines;
    const engine::Vec2 m = marker->GetTransform().Position().xy();
    float width = platform ? PlatformPlacerUI::GetPlatformOffset(*platform) : 0.0f;
    // The width is infinite when no sprite of the platform could be measured. At 0 the level lines
    // shrink to points and Bounds stays finite.
    if (!std::isfinite(width)) width = 0;
    lines.push_back({m, m + engine::Vec2{0, kGuideLevels * platformHeight}});
    for (int i = 1; i <= kGuideLevels; ++i) {
        const engine::Vec2 start = m + engine::Vec2{0, static_cast<float>(i) * platformHeight};
        lines.push_back({start, start + engine::Vec2{width, 0}});
    }
    return lines;
}

engine::Rect ObjectBuilderGuides::Bounds() const {
    const auto* builder = GetComponent<ObjectBuilderScript>();
    if (!builder) return {};
    auto lines = builder->GuideLines();
    if (lines.empty()) return {};
    float x0 = lines[0].first.x, x1 = x0, y0 = lines[0].first.y, y1 = y0;
    for (auto& [a, b] : lines)
        for (engine::Vec2 p : {a, b}) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // The margin leaves room for the stroke: a marker at x 2, a platform 3 wide and lineWidth 0.04
    // give x 1.96 and width 3.08.
    return {x0 - lineWidth, y0 - lineWidth, x1 - x0 + 2 * lineWidth, y1 - y0 + 2 * lineWidth};
}

void ObjectBuilderGuides::Draw(engine::Renderer& renderer) {
    const auto* builder = GetComponent<ObjectBuilderScript>();
    if (!builder) return;
    for (auto& [a, b] : builder->GuideLines()) renderer.DrawLine(a, b, lineWidth, {}, builder->gizmoColor);
}

}  // namespace nilo
