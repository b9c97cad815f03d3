#pragma once
// The row of hood icons on the level interface: one per life, turning into a spent hood (with a
// short vertical pop) from the right end of the row each time a life is taken. With
// `showLifeInPlay` a first hood stands for the life she is playing, so the row never shows her
// without a hood while she still plays: with no spare life left, that one hood is her last life.
// It turns spent when the level is lost, and red again when a continue lets her play on.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/subscription.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace nilo {

class LifeController;

class LifeUI : public engine::Component {
public:
    // Designer-set.
    engine::Ref<LifeController> lifeController;
    std::string availableLifeTemplate;  // object template of a life still available
    std::string spentLifeTemplate;      // object template of a spent life
    engine::Ref<engine::SceneObject> lifePanel;  // lays its active children out in sibling order; else this object
    engine::Color hoodColor{1, 1, 1, 1};
    bool showLifeInPlay = false;

    engine::Ref<engine::SceneObject> lifeInPlay;       // the first hood, with showLifeInPlay
    engine::Ref<engine::SceneObject> lifeInPlaySpent;  // in its place once the level is lost

    // Available icons first; after a loss the spent ones follow.
    std::vector<engine::Ref<engine::SceneObject>> lifes;
    int maxLifeCount = 0;

    void OnLifeCountChangedHandler(int lifeCount);
    void OnLevelLostHandler();
    void OnPlayerRespawnHandler();
    // Stretches the icon toward 1.5 in height and settles it back, in real time.
    engine::Routine AnimateLifeLose(engine::Ref<engine::SceneObject> go, float duration);

    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void Subscribe();
    engine::SceneObject* MakeIcon(const std::string& templateName);
    void ShowLifeInPlay(bool playing);
    engine::Subscription lifeCountChanged_, levelLost_, respawn_;
};

}  // namespace nilo
