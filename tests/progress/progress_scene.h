#pragma once
// Level scenes for the lives, checkpoint and collectable tests: the minimal level with a life
// counter and a respawn manager whose start point stands where Nilo starts, plus what a test adds.
#include <string>

#include "level/level_scene.h"

namespace testsupport {

inline std::string ProgressScene(const std::string& extraObjects = "", const std::string& lifeFields = "",
                                 const std::string& managerFields = "") {
    return LevelScene(R"(,
      {"id": "lives", "name": "Lives", "components": [{"type": "LifeController")" + lifeFields + R"(}]},
      {"id": "rm", "name": "RespawnManager", "components": [{"type": "RespawnManager", "startPoint": "start"}]},
      {"id": "start", "name": "StartPoint", "position": [0, 0.5], "components": [{"type": "RespawnPoint", "height": 1}]})" +
                          extraObjects,
                      managerFields);
}

}  // namespace testsupport
