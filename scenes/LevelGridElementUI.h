#pragma once
// One button of the level grid: the level's number when open, a padlock when locked, and as many
// filled stars as the level's rating. A tap on a locked one starts nothing and says so through
// OnLockedLevelPressed, which the grid's hint answers.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/tap_handler.h"

namespace engine {
class UIText;
class UIButton;
class UIRect;
}  // namespace engine

namespace nilo {

class LevelGridElementUI : public engine::Component, public engine::ITapHandler {
public:
    static inline engine::Event<> OnLockedLevelPressed;

    // Designer-set.
    engine::Ref<engine::UIText> levelText;
    engine::Ref<engine::UIButton> levelButton;
    engine::Ref<engine::UIRect> lockImage;
    engine::Ref<engine::UIRect> tutorialMark;  // shown in place of the number on the tutorial's open button
    // One per star; each has the image of a filled star as its first child.
    std::vector<engine::Ref<engine::UIRect>> stars;
    int levelID = -1;  // the catalogue index the button starts

    // levelNumber 0: the tutorial, shown by its mark.
    void SetlevelInfo(bool isOpen, int levelId, int levelNumber, int rating);
    void OnElementPressed();
    void OnPointerClick(const engine::PointerEventData&) override;

private:
    bool isOpen_ = false;
};

}  // namespace nilo
