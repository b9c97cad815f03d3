#pragma once
// Hint texts on the lose panel for the first few losses of the player's life with the game: the count
// of showings is kept in the saved-game store, so after maxShowCount showings the hints are gone for
// good, across restarts of the program.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class LoseMenuTextTutorialUI : public engine::Component {
public:
    int showCount = 0;
    // Designer-set.
    std::vector<engine::Ref<engine::SceneObject>> objectsToDisable;
    int maxShowCount = 3;

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool removed_ = false;
    // The panels are built shown and put away before the first frame is drawn: that enablement is
    // no showing. Only a showing counted on enable is saved on disable.
    long long createdFrame_ = -1;
    bool counted_ = false;
};

}  // namespace nilo
