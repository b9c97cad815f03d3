#pragma once
// A filled rectangle, rounded rectangle or sprite in its UIRect, optionally only partly filled
// (a bar filling from one side, or a pie sweeping clockwise from the top).
#include <memory>
#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

struct Sprite;

enum class UIImageShape { Rect = 0, RoundedRect = 1 };
enum class UIImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class UIFillMethod { Horizontal = 0, Radial360 = 1 };
enum class UIFillOrigin { LeftOrTop = 0, RightOrBottom = 1 };

class UIImage : public UIGraphic {
public:
    std::string sprite;               // name in the sprite library; empty: the shape below
    UIImageShape shape = UIImageShape::Rect;
    float cornerRadius = 12;          // virtual units, RoundedRect
    UIImageType imageType = UIImageType::Simple;
    UIFillMethod fillMethod = UIFillMethod::Horizontal;
    UIFillOrigin fillOrigin = UIFillOrigin::LeftOrTop;  // Horizontal: from the left; Radial360: from the top
    float fillAmount = 1;             // 0..1, Filled only
    bool fillClockwise = true;        // Radial360
    bool preserveAspect = false;      // Simple sprites keep their proportions inside the rect
    float spriteUnitSize = 100;       // virtual units per sprite unit (sprites are drawn in world units)

    void SetFillAmount(float amount);
    void Draw(Renderer& renderer, const UIDrawContext& context) override;

private:
    const Sprite* ResolveSprite();
    std::shared_ptr<const Sprite> resolved_;
    std::string resolvedName_;
    bool reported_ = false;
};

}  // namespace engine
