#pragma once
// The stars of a finished level on the win panel. At the finish it moves the life row and the
// snowflake counter onto the panel and tells the star animation which stars were earned (all lives
// kept, at least half of the snowflakes, all of them); then it follows the animation: as each slot
// starts filling it raises OnRatingAdded once, keeps the slot-filled flags in step, and writes
// "50%" or "100%" on the counter when the slot is a snowflake star.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/subscription.h"

namespace engine {
class Animator;
}

namespace engine {
class UIText;
}

namespace nilo {

class LifeUI;
class CollectableUI;
class LifeController;
class CollectableController;
class LevelManager;

class RatingUI : public engine::Component {
public:
    // Designer-set.
    engine::Ref<LifeUI> lifeUI;                     // found when unset
    engine::Ref<CollectableUI> collectableUI;       // found when unset
    engine::Ref<LifeController> lifeController;     // found when unset
    engine::Ref<CollectableController> collectables;  // found when unset
    engine::Ref<engine::Animator> animatorUI;
    std::string isStartAnitamtion = "isStartAnitamtion";
    std::string isLifeGood = "isLifeGood";
    std::string isCollectableHalfGood = "isCollectableHalfGood";
    std::string isCollectableFullGood = "isCollectableFullGood";
    // Shows the snowflakes gathered of the level's total ("14/15") beside the percent the stars
    // were given for, which alone reads as wrong ("50%" for 14 of 15). Hidden in a level without any.
    engine::Ref<engine::UIText> collectedCount;

    engine::Ref<LevelManager> levelManager;
    engine::Event<> OnRatingAdded;
    // Raised at the finish with the number of stars earned (0 to 3), before the animation shows them.
    engine::Event<int> OnStarsEarned;
    bool ratingevent1 = false, ratingevent2 = false, ratingevent3 = false;

    // The stars of the finish, -1 before it.
    int EarnedStars() const { return earnedStars_; }

    void OnLevelFinishHandler();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void FillSlot(bool& ratingevent, int slot, const char* text);
    int earnedStars_ = -1;
    engine::Subscription onLevelFinish_;
};

// The three stars of a finish: all lives kept; at least half of the collectables (as a float ratio,
// so none in the level earns nothing); all of them (the integer quotient is 1; none earns nothing).
struct LevelStars {
    bool lives = false, half = false, full = false;
    int Count() const { return int(lives) + int(half) + int(full); }
    static LevelStars Of(bool fullLifes, int collected, int total);
};

}  // namespace nilo
