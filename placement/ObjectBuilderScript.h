#pragma once
// A level-building aid: lays copies of a platform one after another at chosen heights from a build
// marker, and shows guide lines for the heights. Nothing in the running game calls it; level tools
// and tests do.
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"
#include "engine/render/renderer_component.h"

namespace nilo {

class ObjectBuilderScript : public engine::Component {
public:
    float platformHeight = 1;
    engine::Ref<engine::SceneObject> platform;         // the platform to copy
    engine::Ref<engine::SceneObject> currentPosition;  // the build marker
    engine::Ref<engine::SceneObject> objParent;        // may be empty
    engine::Color gizmoColor{0, 0, 1, 1};

    static constexpr int kGuideLevels = 5;

    // Lays a copy of `platform` at the marker, `height` levels up, and moves the marker past it.
    engine::SceneObject* AddPlatform(int height);
    virtual void ChangeCurPosition(int xoffset);

    // The guide: a vertical line from the marker up five levels, and one line per level as long as
    // the platform is wide. Empty without a marker.
    std::vector<std::pair<engine::Vec2, engine::Vec2>> GuideLines() const;
};

// Draws the guide lines of the ObjectBuilderScript on the same object: our stand-in for the guides
// a level editor would show while the builder is selected.
class ObjectBuilderGuides : public engine::RendererComponent {
public:
    float lineWidth = 0.04f;

    engine::Rect Bounds() const override;
    void Draw(engine::Renderer& renderer) override;
};

}  // namespace nilo
