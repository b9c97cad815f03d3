#pragma once
// The levels of the shipped catalogue in catalogue order, for the tests that walk every level.
#include <string>
#include <vector>

#include "scenes/SceneManagerData.h"

namespace testsupport {

struct ShippedLevel {
    int index = 0;  // catalogue index, the level's id
    std::string scene;
    int world = 0;
};

// Empty when the catalogue cannot be read (the catalogue's own tests say why).
inline std::vector<ShippedLevel> ShippedLevels() {
    nilo::SceneManagerData catalogue;
    std::string error;
    std::vector<ShippedLevel> out;
    if (!nilo::SceneManagerData::Load(NILO_DEFAULT_ASSET_DIR, catalogue, error)) return out;
    for (size_t i = 0; i < catalogue.sceneList.size(); ++i)
        if (catalogue.sceneList[i].sceneType == nilo::SceneType::Level)
            out.push_back({static_cast<int>(i), catalogue.sceneList[i].scene.sceneName, catalogue.sceneList[i].world});
    return out;
}

inline std::vector<std::string> ShippedLevelNames() {
    std::vector<std::string> names;
    for (const ShippedLevel& level : ShippedLevels()) names.push_back(level.scene);
    return names;
}

}  // namespace testsupport
