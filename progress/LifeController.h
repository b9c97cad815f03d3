#pragma once
// The character's lives in a level: at each death it decides whether she respawns or the level is
// lost. God mode (for testers) makes every death free.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace nilo {

class LevelManager;

class LifeController : public engine::Component {
public:
    int maxLifes = 3;  // designer-set
    int curLifes = 3;
    engine::Ref<LevelManager> levelManager;
    engine::Event<int> OnLifeCountChanged;

    int MaxLifes() const { return maxLifes; }
    int CurLifes() const { return curLifes; }
    bool IsGodMode() const { return isGodMode_; }
    void SetGodMode(bool on) { isGodMode_ = on; }

    // True when the character may go on; false when the level is lost. Takes nothing in god mode.
    bool TryDecreaseLifeCount(int amount);
    bool IsFullLifes() const { return maxLifes == curLifes; }
    void PlayerDieHandler(bool isObstacle);

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    bool isGodMode_ = false;
    engine::Subscription playerDie_;
};

}  // namespace nilo
