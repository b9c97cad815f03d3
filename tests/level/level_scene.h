#pragma once
// A minimal level for the level and character tests: a manager, Nilo standing on a long floor, and
// whatever extra objects a test adds.
#include <string>

namespace testsupport {

inline std::string LevelScene(const std::string& extraObjects = "", const std::string& managerFields = "") {
    return std::string(R"({"objects": [
      {"id": "lm", "name": "LevelManager", "components": [{"type": "LevelManager", "playerGO": "nilo")") +
           managerFields + R"(}]},
      {"id": "nilo", "name": "Nilo", "tag": "Player", "layer": "Player", "position": [0, 0.5],
       "components": [{"type": "Rigidbody2D", "gravityScale": 3, "fixedRotation": true},
                      {"type": "BoxCollider2D", "size": [0.6, 1]},
                      {"type": "PlatformerCharacter2D", "m_JumpForce": 12, "m_WhatIsGround": ["Ground"]}]},
      {"id": "feet", "name": "GroundCheck", "parent": "nilo", "position": [0, -0.5]},
      {"id": "floor", "name": "Floor", "layer": "Ground", "position": [0, -0.5],
       "components": [{"type": "BoxCollider2D", "size": [60, 1]}]})" +
           extraObjects + "]}";
}

}  // namespace testsupport
