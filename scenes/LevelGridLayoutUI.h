#pragma once
// The level grid without rows: every button goes straight under the container, which lays its
// children out itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace nilo {

class LevelGridLayoutUI : public engine::Component {
public:
    // Designer-set.
    std::string sceneDataList = "Scenes";
    std::string gridElement;
    engine::Ref<engine::SceneObject> grid;
    bool isAllUnlocked = false;

    void OnFirstActive() override;
};

}  // namespace nilo
