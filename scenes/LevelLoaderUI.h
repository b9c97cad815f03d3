#pragma once
// The loading scene's controller: draws the preparation of the requested scenes as a bar that
// widens from nothing to its designed width, releases the first prepared scene once everything is
// ready, and sends the player to the main menu if the loading scene is still showing 10 s of real
// time after that (or 10 s after it opened with nothing to prepare).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec.h"

namespace engine {
class UIRect;
}

namespace nilo {

class LevelLoaderUI : public engine::Component {
public:
    static constexpr float kFallbackSeconds = 10.0f;

    engine::Ref<engine::UIRect> loaderMask;  // designer-set: the bar
    bool isNextLoaded = false;
    engine::Rect startRect;  // the bar's designed rectangle, taken when first active

    void OnFirstActive() override;
    void OnFrame() override;

private:
    engine::Routine FallbackToMenu(std::string releasedScene);
};

}  // namespace nilo
